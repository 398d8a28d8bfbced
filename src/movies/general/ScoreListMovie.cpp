/*
 * Fetches the score list, lays it out as pages side by side in one group, and moves that group to
 * turn pages. Control runs from `introFinished` through `requestList` and `answered`, which either
 * starts a delayed retry or calls `buildList`. After that, arrows and swipes only choose
 * `targetPage_` through `showPage`, and the frame listener glides the group there. `available_`
 * guards the late callbacks: once it is false, answers and retries do nothing.
 */
#include "movies/general/ScoreListMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/TextField.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "managers/ScoreSettings.h"
#include "managers/ServerManager.h"
#include "managers/TextContentManager.h"
#include "navigation/StagePointer.h"
#include "navigation/TextLink.h"
#include "scenes/StartScene.h"
#include "utils/SoundManager.h"
#include "utils/TimeUtil.h"

namespace {

// A null parent or a missing child is ignored, so callers can pass on lookups unchecked.
void showChild(engine::Container* parent, std::string_view name, bool visible) {
    if (engine::DisplayObject* child = parent ? parent->childByName(name) : nullptr)
        child->setVisible(visible);
}

engine::TextField* field(engine::Container* parent, std::string_view name) {
    return parent ? parent->childAs<engine::TextField>(name) : nullptr;
}

void setText(engine::TextField* field, const std::string& text) {
    if (!field) return;
    field->setText(text);
    // Drawn once and then reused as a picture while the pages move.
    field->setCacheAsPicture(true);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern cannot
// loop forever. The pattern must not be empty.
std::string replacedAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

ScoreListMovie::ScoreListMovie() : Movie("score_list") {
    initScene("ScoreListMovie", createClip("AssetScoreListMovie"));
}

ScoreListMovie::~ScoreListMovie() = default;

// The waiting sign itself is the state: it shows from the request until the list comes or the
// player leaves, through failed tries and their pauses too.
bool ScoreListMovie::busy() const {
    engine::DisplayObject* preloader =
        mainMovie() ? mainMovie()->childByName("preloader") : nullptr;
    return preloader && preloader->visible();
}

void ScoreListMovie::initButtons() {
    Movie::initButtons();
    engine::Clip* clip = mainMovie();
    // These stay hidden until there is something to show: `requestList` shows the preloader,
    // `showPage` the arrows and `showNotice` the board.
    for (const char* hidden : {"preloader", "leftBtn", "rightBtn", "board"})
        showChild(clip, hidden, false);
    if (engine::Clip* back = getClip("backLink")) {
        backLink_ = std::make_shared<TextLink>("backLink", back->sharedAs<engine::Clip>());
        backLink_->setLabel(TextContentManager::getInstance().getLabel("back"));
        listeners_.listen(backLink_.get(), engine::PointerEvent::TAP,
                          [this](engine::Event&) { leave(); });
    }
    const ScoreSettings& settings = ScoreSettings::current();
    const std::string* links[] = {&settings.blogLink, &settings.microblogLink, &settings.forumLink};
    for (int i = 0; i < 3; ++i) {
        // The handler takes its own copy of the address, so it does not depend on the settings
        // object later.
        std::string url = *links[i];
        listeners_.listen(getBtn("link" + std::to_string(i)), engine::PointerEvent::TAP,
                          [url](engine::Event&) { openLink(url); });
    }
    // Arrows count from the target page, not from where the list is now, so two quick taps go two
    // pages on.
    listeners_.listen(getBtn("leftBtn"), engine::PointerEvent::TAP,
                      [this](engine::Event&) { showPage(targetPage_ - 1); });
    listeners_.listen(getBtn("rightBtn"), engine::PointerEvent::TAP,
                      [this](engine::Event&) { showPage(targetPage_ + 1); });
    // The glide runs at frame ticks; one listener for the screen's life, so that gliding
    // allocates nothing.
    listeners_.listen(this, engine::Event::ENTER_FRAME, [this](engine::Event&) {
        if (gliding_) glide();
    });
}

void ScoreListMovie::introFinished() {
    Movie::introFinished();
    available_ = true;
    mainMovie()->stop();
    if (!ScoreSettings::current().configured()) {
        // Said plainly, and nothing spins: there is nobody to ask.
        showNotice(TextContentManager::getInstance().getLabel("no_score_service"));
        return;
    }
    requestList();
}

void ScoreListMovie::requestList() {
    showChild(mainMovie(), "preloader", true);
    // Each try gets a new request object, and its id marks which answer counts. The listeners are
    // added before the request is sent, so that even an immediate answer is heard.
    request_ = ServerManager::create();
    requestId_ = request_->id;
    listeners_.listen(request_.get(), ServerManager::COMPLETE,
                      [this](engine::Event& e) { answered(e, true); });
    listeners_.listen(request_.get(), ServerManager::FAIL,
                      [this](engine::Event& e) { answered(e, false); });
    request_->requestScoreList();
}

void ScoreListMovie::answered(engine::Event& event, bool ok) {
    auto* answering = static_cast<ServerManager*>(event.target());
    // The answering object is heard no more, whether its answer counts or not.
    std::shared_ptr<ServerManager> keep = request_;
    listeners_.dropFrom(answering);
    // An answer to an earlier request, or one that comes after leaving, is ignored.
    if (answering->id != requestId_ || !available_) return;
    if (!ok) {
        // Asked again until the list comes, but after a pause that grows, so that a service that
        // refuses at once is not hammered.
        double delay = retryDelayMs_;
        // The pauses run 250, 500, 1000, 2000 and then 4000 ms for every further try.
        retryDelayMs_ = std::min(retryDelayMs_ * 2, RETRY_LONGEST_MS);
        retry_.start(delay, [this] {
            if (available_) requestList();
        });
        return;
    }
    showChild(mainMovie(), "preloader", false);
    buildList(answering->result());
}

void ScoreListMovie::showNotice(const std::string& html) {
    auto* board = getClip("board");
    engine::TextField* info = field(board, "infoText");
    if (!board || !info) return;
    info->setHtmlText(html);
    board->setVisible(true);
}

void ScoreListMovie::buildList(const pugi::xml_document& answer) {
    std::string notice = GameStatus::getInstance().info();
    if (!notice.empty()) showNotice(notice);
    engine::Clip* container = getClip("container");
    if (!container) return;
    list_ = std::make_shared<engine::Container>();
    list_->setName("list");
    list_->setPosition(LIST_X, LIST_Y);
    // The list never takes a press: "layer" beneath it hears the swipes.
    list_->setMouseEnabled(false);
    list_->setMouseChildren(false);
    container->setMouseEnabled(false);
    container->addChild(list_);

    pugi::xml_node root = answer.document_element();
    std::vector<Entry> entries = sortedEntries(root);
    // Rounds up: 11 entries make (11 + 4) / 5 = 3 pages, and no entries make none.
    int pages = static_cast<int>((entries.size() + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE);
    for (int p = 0; p < pages; ++p) {
        auto page = createClip("scorelist");
        page->setName("page" + std::to_string(p));
        // Pages stand side by side at 0, 600, 1200 and so on within the group, so moving the group
        // alone turns them.
        page->setX(PAGE_WIDTH * static_cast<float>(p));
        fillPage(*page, p, entries);
        list_->addChild(page);
        pages_.push_back(page);
    }
    if (GameStatus::getInstance().isTouch()) {
        engine::Clip* layer = getClip("layer");
        // A drag starts only on the layer, but its moves and its release are heard on the whole
        // stage.
        engine::EventDispatcher& stage = StagePointer::source();
        listeners_.listen(layer, engine::PointerEvent::DOWN, [this](engine::Event& e) {
            pressed(static_cast<engine::PointerEvent&>(e).stagePoint());
        });
        listeners_.listen(layer, engine::PointerEvent::OUT, [this](engine::Event&) { released(); });
        listeners_.listen(&stage, engine::PointerEvent::MOVE, [this](engine::Event& e) {
            moved(static_cast<engine::PointerEvent&>(e).stagePoint());
        });
        listeners_.listen(&stage, engine::PointerEvent::UP, [this](engine::Event&) { released(); });
    }
    showPage(0);
    mainMovie()->gotoAndPlay("LIST");
    showTitle(root);
}

std::vector<ScoreListMovie::Entry> ScoreListMovie::sortedEntries(pugi::xml_node root) {
    std::vector<Entry> entries;
    for (pugi::xml_node child : root.children()) {
        // Comments and loose text between the entries are no rows.
        if (child.type() != pugi::node_element) continue;
        Entry e;
        e.name = child.child("name").text().get();
        e.time = child.attribute("time").as_double();
        // A NaN would break the strict order that std::stable_sort needs, so a time that is not
        // finite counts as 0.
        if (!std::isfinite(e.time)) e.time = 0;
        e.stones = child.attribute("stones").as_string();
        // Each '1' is a stone held: "0110100" counts 3.
        e.stoneCount = static_cast<int>(std::count(e.stones.begin(), e.stones.end(), '1'));
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.stoneCount != b.stoneCount) return a.stoneCount > b.stoneCount;
        return a.time < b.time;
    });
    return entries;
}

void ScoreListMovie::fillPage(engine::Clip& page, int pageIndex,
                              const std::vector<Entry>& entries) {
    // Everything starts hidden and only rows with an entry are shown again, so the last of 11
    // entries stands alone on its page.
    for (const auto& child : page.children()) child->setVisible(false);
    for (int slot = 0; slot < ROWS_PER_PAGE; ++slot) {
        // Index in the whole list: slot 0 of page 2 is entry 10, shown as rank 11.
        std::size_t g = static_cast<std::size_t>(pageIndex * ROWS_PER_PAGE + slot);
        auto* row = page.childAs<engine::Clip>("name" + std::to_string(slot));
        if (g >= entries.size() || !row) continue;
        const Entry& entry = entries[g];
        setText(field(row, "rankText"), std::to_string(g + 1));
        // Names are shown as plain text, whatever markup they hold.
        setText(field(row, "nameText"), entry.name);
        setText(field(row, "timeText"), TimeUtil::getFormatTime(std::round(entry.time)));
        if (g < 3) {
            // Ranks 1 to 3 show a medal, frames 2 to 4, in place of the number.
            showChild(row, "rankText", false);
            if (auto* medal = row->childAs<engine::Clip>("medal"))
                medal->gotoAndStop(static_cast<int>(g) + 2);
        }
        std::string stones = TimeUtil::getFormat(entry.stones, 7);
        // Signs "s0" to "s6" follow the characters one by one; a string that is too short leaves
        // the rest hidden.
        for (std::size_t i = 0; i < 7; ++i) {
            showChild(row, "s" + std::to_string(i), i < stones.size() && stones[i] == '1');
        }
        row->setVisible(true);
    }
}

void ScoreListMovie::showTitle(pugi::xml_node root) {
    auto& texts = TextContentManager::getInstance();
    // An answer without children gets the "no_score" title; otherwise the answer's own total is
    // put into the text.
    bool empty = !root.first_child();
    std::string title = empty ? texts.getDiaSubtitle("no_score")
                              : replacedAll(texts.getDiaSubtitle("game_passed"), "{number}",
                                            root.attribute("total").as_string());
    auto clip = createClip("titleText");
    clip->setName("titleText");
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    engine::Rect bounds = clip->localBounds();
    clip->setPosition(bounds.w / 2, bounds.h / 2);
    auto* panel = clip->childAs<engine::Clip>("panel");
    setText(field(panel, "tf"), title);
    if (engine::Clip* container = getClip("container")) container->addChild(clip);
}

// Sets the goal and the arrows but moves nothing; `glide` does that at the next ticks. With three
// pages, a request for page 3 is held at 2. Without pages `last` is -1, so the target is 0 and
// both arrows stay hidden.
void ScoreListMovie::showPage(int page) {
    gliding_ = false;
    int last = pageCount() - 1;
    targetPage_ = std::clamp(page, 0, std::max(last, 0));
    gliding_ = true;
    showChild(mainMovie(), "leftBtn", targetPage_ > 0);
    showChild(mainMovie(), "rightBtn", targetPage_ < last);
}

void ScoreListMovie::glide() {
    if (pages_.empty() || !list_) {
        gliding_ = false;
        return;
    }
    // For page 1 the goal is 300 - 600 = -300. Each tick covers a third of what is left: from 300
    // to 100, then to about -33. It ends less than one unit from the goal, since thirds alone
    // would take very long to arrive.
    float goal = LIST_X - pages_[static_cast<std::size_t>(targetPage_)]->x();
    float distance = goal - list_->x();
    list_->setX(list_->x() + distance / 3);
    updateVisibility();
    if (std::fabs(goal - list_->x()) < 1) gliding_ = false;
}

void ScoreListMovie::updateVisibility() {
    for (const auto& page : pages_) {
        float at = page->x() + list_->x();
        // With the list at 300, page 0 stands at 300 and shows, while page 1 stands at 900, the
        // limit, and is hidden. During a move both neighbours can show.
        page->setVisible(at > -PAGE_WIDTH && at < LIST_X + PAGE_WIDTH);
    }
}

void ScoreListMovie::pressed(engine::Point stagePoint) {
    if (!list_) return;
    // The glide stops so that it does not pull against the finger. The speed starts at 0, so a
    // press without a move is no flick.
    gliding_ = false;
    dragging_ = true;
    pressX_ = stagePoint.x;
    listStartX_ = list_->x();
    swipeSpeed_ = 0;
}

void ScoreListMovie::moved(engine::Point stagePoint) {
    if (!dragging_) return;
    float before = list_->x();
    // Pressed at 400 with the list at 300, a pointer now at 340 gives the goal 240. The list goes
    // a third of the way, to 280, and the speed is -20.
    float goal = listStartX_ + stagePoint.x - pressX_;
    list_->setX(before + (goal - before) / 3);
    updateVisibility();
    swipeSpeed_ = list_->x() - before;
}

void ScoreListMovie::released() {
    // Leaving the layer and lifting the finger both end here; only the first one counts.
    if (!dragging_) return;
    dragging_ = false;
    // Moving right brings the page before, moving left the one after. The step counts from the
    // target page, not from the nearest one.
    if (swipeSpeed_ > FLICK_SPEED) {
        showPage(targetPage_ - 1);
    } else if (swipeSpeed_ < -FLICK_SPEED) {
        showPage(targetPage_ + 1);
    } else {
        // A slow release settles on the nearest page: with the list at -100, 400 / 600 rounds to
        // page 1.
        showPage(static_cast<int>(std::lround((LIST_X - list_->x()) / PAGE_WIDTH)));
    }
}

void ScoreListMovie::leave() {
    // Set first, so that an answer or retry still to come cannot build the list during the switch.
    // Input goes off before the switch, so that a further tap does not start another.
    available_ = false;
    retry_.stop();
    showChild(mainMovie(), "preloader", false);
    setMouseEnabled(false);
    setMouseChildren(false);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::make_shared<StartScene>());
}

void ScoreListMovie::playOutro(const std::string& id) {
    SoundManager::getInstance().fadeOutCurrent();
    Movie::playOutro(id);
}

void ScoreListMovie::openLink(const std::string& url) {
    if (url.empty()) {
        std::fputs("this web link is not set up\n", stderr);
        return;
    }
    if (auto opened = engine::Browser::open(url); !opened)
        std::fprintf(stderr, "%s\n", opened.error().message.c_str());
}

void ScoreListMovie::removedHandler() {
    available_ = false;
    retry_.stop();
    gliding_ = dragging_ = false;
    // Listeners go before the request they hang on is released.
    listeners_.clear();
    request_.reset();
    Movie::removedHandler();
}
