/*
 * Builds a column of page clips from a book's entry and scrolls it by moving the y of their
 * container. createBook() has to run before activation: it lays out the pages, numbers them and
 * then places the back link beside them. activate() picks one of two modes: on touch the column is
 * dragged and glides to a page on release, otherwise a repeated step follows the pointer. The
 * container's y is 0 with the first page centred and minus a page's own y with that page centred;
 * the glide, the hover step and nearestPage() all rely on this.
 */
#include "navigation/Book.h"

#include <algorithm>
#include <cmath>

#include "constants/Game.h"
#include "constants/Language.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "navigation/PageFlow.h"
#include "navigation/StagePointer.h"
#include "navigation/TextLink.h"
#include "utils/Easing.h"

namespace {

// Returns null after reporting a missing clip, so callers only have to skip the page.
std::shared_ptr<engine::Clip> pageClip(const char* className) {
    auto page = engine::Clip::create(engine::Platform::get().assets(), className);
    if (!page) engine::ContentFaults::report(std::string("asset library has no clip ") + className);
    return page;
}

engine::TextField* fieldOf(engine::Clip* page, const char* name) {
    return page ? page->childAs<engine::TextField>(name) : nullptr;
}

}  // namespace

Book::Book()
    : glide_(*this, [this] { stepGlide(); }), hover_(*this, [this] { stepHover(); }) {
    setName("book");
}

// deactivate() calls release() too, so it can run twice for one book.
Book::~Book() { release(); }

void Book::createBook(const std::string& id) {
    pages_ = std::make_shared<engine::Container>();
    pages_->setName("pages");
    // The pages take no pointer events themselves; dragging and hovering read the pointer through
    // StageDrag and StagePointer.
    pages_->setMouseEnabled(false);
    pages_->setMouseChildren(false);
    addChild(pages_);
    // In pugixml a missing entry or language yields an empty node, so the loop below finds nothing
    // and the book consists of the back link alone.
    pugi::xml_node content = TextContentManager::getInstance()
                                 .xmllist()
                                 .child("books")
                                 .child(id.c_str())
                                 .child(GameStatus::getInstance().language.c_str());
    bool english = GameStatus::getInstance().language == Language::EN;
    for (pugi::xml_node element : content.children()) {
        std::string_view kind = element.name();
        if (kind == "text") addTextPages(element.text().get(), english);
        if (kind == "img") addImagePage(element.attribute("src").value());
    }
    // Runs after the last page is placed, because each label such as "2/5" needs the total.
    numberPages();
    backLink_ = std::make_shared<TextLink>("back");
    backLink_->setName("back");
    backLink_->setLabel(TextContentManager::getInstance().getLabel("back"));
    // Measured from the finished column: pages 400 wide put the link at x 220, and half its own
    // height centres it vertically.
    backLink_->setPosition(pages_->localBounds().w / 2 + 20, -backLink_->localBounds().h / 2);
    backLink_->addEventListener(engine::PointerEvent::TAP,
                                [this](engine::Event&) {
        // A listener for CLOSE may drop the last other reference to this book, as
        // Navigation::bookClosed() does; self keeps it alive until the dispatch returns.
        auto self = shared_from_this();
        dispatch(engine::Event::CLOSE);
    });
    addChild(backLink_);
}

void Book::addTextPages(const std::string& text, bool english) {
    // Measured in a page of its own, with the real metrics of the page's field.
    auto scratch = pageClip("TextPage");
    engine::TextField* measure = fieldOf(scratch.get(), "pageContentText");
    if (!measure) {
        if (scratch) engine::ContentFaults::report("TextPage has no text field pageContentText");
        return;
    }
    // A field 300 high accepts text up to 280 high. fits() writes each candidate into the scratch
    // field, which is not put on display.
    float limit = measure->boxHeight() - PAGE_MARGIN;
    auto fits = [&](const std::string& html) {
        measure->setHtmlText(html);
        return measure->textHeight() <= limit;
    };
    for (const std::string& pageText : PageFlow::pages(PageFlow::units(text, english), english, fits)) {
        auto page = pageClip("TextPage");
        if (engine::TextField* field = fieldOf(page.get(), "pageContentText")) {
            field->setHtmlText(pageText);
            field->setCacheAsPicture(true);
        }
        placePage(std::move(page));
    }
}

// A page whose picture is unnamed or missing is still placed, so it keeps its number and its place
// in the column.
void Book::addImagePage(const std::string& src) {
    auto page = pageClip("ImagePage");
    if (!page) return;
    if (!src.empty()) {
        auto picture = engine::Clip::create(engine::Platform::get().assets(), src);
        if (picture) {
            picture->setName("picture");
            engine::Rect b = picture->localBounds();
            // Centres the picture on the page wherever its own origin lies: bounds starting at x
            // -10 with width 100 give x -40.
            picture->setPosition(-(b.x + b.w / 2), -(b.y + b.h / 2));
            page->addChild(picture);
        } else {
            engine::ContentFaults::report("asset library has no book picture " + src);
        }
    }
    placePage(std::move(page));
}

void Book::placePage(std::shared_ptr<engine::Clip> page) {
    if (!page) return;
    page->setName("page" + std::to_string(pageClips_.size()));
    pages_->addChild(page);
    bookHeight_ = page->localBounds().h;
    // The count is taken before push_back, so the first page lies at 0; pages 380 high follow at
    // 390 and 780. The spacing uses the height of the page being placed, and nearestPage() that of
    // the last one, so the pages need equal heights.
    page->setY(static_cast<float>(pageClips_.size()) * (PAGE_GAP + bookHeight_));
    pageClips_.push_back(std::move(page));
}

void Book::numberPages() {
    std::string count = std::to_string(pageClips_.size());
    for (std::size_t i = 0; i < pageClips_.size(); ++i) {
        if (engine::TextField* field = fieldOf(pageClips_[i].get(), "pageIndicateText")) {
            field->setText(std::to_string(i + 1) + "/" + count);
            field->setCacheAsPicture(true);
        }
    }
}

void Book::activate() {
    if (!pages_) return;
    if (GameStatus::getInstance().isTouch()) {
        drag_.listen([this] { pressed(); }, [this] { moved(); }, [this] { released(); });
    } else {
        isScrolling_ = true;
        hover_.start();
    }
}

void Book::pressed() {
    dragging_ = true;
    // A glide still running would go on setting y against the finger.
    glide_.stop();
    oldMouseY_ = StagePointer::position().y;
}

void Book::moved() {
    if (!dragging_) return;
    float y = StagePointer::position().y;
    // Moves by the difference since the last event, without limits; the glide after release brings
    // an overshoot back to a page.
    pages_->setY(pages_->y() + y - oldMouseY_);
    oldMouseY_ = y;
}

int Book::nearestPage() const {
    if (pageClips_.empty()) return 0;
    float pitch = bookHeight_ + PAGE_GAP;
    // With pages 380 high the pitch is 390, so y -600 gives 1.54 and rounds to page 2. Dragging
    // past either end is caught by the clamp below.
    int nearest = static_cast<int>(std::lround(-pages_->y() / pitch));
    return std::clamp(nearest, 0, static_cast<int>(pageClips_.size()) - 1);
}

void Book::released() {
    if (!dragging_) return;
    dragging_ = false;
    targetPage_ = nearestPage();
    glide_.start();
}

void Book::stepGlide() {
    if (pageClips_.empty()) return glide_.stop();
    float target = -pageClips_[static_cast<std::size_t>(targetPage_)]->y();
    pages_->setY(Easing::toward(pages_->y(), target));
    if (std::fabs(pages_->y() - target) < GLIDE_TOLERANCE) glide_.stop();
}

void Book::stepHover() {
    if (pageClips_.empty() || !StagePointer::overStage()) return;
    // On a stage 400 high, a pointer at y 300 gives (300 - 200) / 20, so the column rises 5 units
    // a step; at the middle it rests. The clamp below stops it with the first or the last page
    // centred.
    float y = pages_->y() - (StagePointer::position().y - Game::STAGE_HEIGHT / 2) / HOVER_DIVISOR;
    pages_->setY(std::clamp(y, -pageClips_.back()->y(), 0.0f));
}

void Book::deactivate() { release(); }

void Book::release() {
    glide_.stop();
    hover_.stop();
    isScrolling_ = false;
    dragging_ = false;
    drag_.drop();
    // Once released, the back link no longer sends CLOSE.
    if (backLink_) backLink_->removeEventListeners(engine::PointerEvent::TAP);
}
