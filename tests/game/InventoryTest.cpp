/*
 * Drives the item panel, its row of icons, its menus, the status bar and the book pages with
 * simulated taps, drags and frame ticks, then checks lists, positions and scenes. A typical test
 * sets the item list, opens the panel, views an icon, chooses an action from its menu and answers
 * the confirm panel. The managers are singletons, so a test that opens the panel more than once
 * has to get it closed in between. Fades, glides and closing take frames, which is why the steps
 * are separated by counted ticks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConfirmPanel.h"
#include "Scene.h"
#include "game/InventoryStage.h"
#include "navigation/Book.h"
#include "navigation/ComplexMenu.h"
#include "navigation/ItemMenu.h"
#include "navigation/Navigator.h"
#include "navigation/PageFlow.h"
#include "managers/StatusBar.h"
#include "navigation/TextLink.h"

#include <algorithm>

using testing_support::InventoryStage;

namespace {

class Inventory : public InventoryStage {
protected:
    explicit Inventory(std::optional<bool> touch = std::nullopt) : InventoryStage(touch) {}
    // Runs before each test, so the language is English again after a test that has read the
    // handbook in Chinese. Some expectations need it, such as the subtitle "A strange watch".
    void SetUp() override {
        GameStatus::getInstance().language = "en";
        enter("House01");
    }
    ItemManager& items() { return ItemManager::getInstance(); }
    // Sets the list before opening, so that the row shows it. The reference stands for the
    // carousel now open; after a step that may replace it, such as a confirmed mixture, tests ask
    // items().navigation() again.
    Navigation& open(std::vector<std::string> list) {
        items().initItemList(std::move(list));
        return openPanel();
    }
    // Waits for the confirm panel before touching its button. A failed ASSERT leaves only this
    // helper, and the calling test runs on after it.
    void tapConfirm() {
        tp.ticks(12);
        ASSERT_TRUE(items().confirmPanel());
        tap(*items().confirmPanel()->confirmBtn());
    }
    void tapCancel() {
        tp.ticks(12);
        ASSERT_TRUE(items().confirmPanel());
        tap(*items().confirmPanel()->cancleBtn());
    }
    // Views the icon and lets its menu fade in.
    void view(Navigation& nav, const std::string& id) {
        tap(*nav.icon(id));
        tp.ticks(40);
        ASSERT_TRUE(nav.menu()) << id;
    }
    // Needs the menu that view() brings up, and finds the link by the action's name among the
    // menu's children. It does not wait afterwards, so callers add the ticks their next step
    // needs.
    void choose(Navigation& nav, const std::string& action) {
        ASSERT_TRUE(nav.menu());
        auto* link = nav.menu()->childAs<engine::DisplayObject>(action);
        ASSERT_TRUE(link) << action;
        tap(*link);
    }
};

// A device with a finger touch screen: the row and the pages are dragged.
class TouchInventory : public Inventory {
protected:
    TouchInventory() : Inventory(true) {}
};

using List = std::vector<std::string>;

TEST_F(Inventory, MixturesInEitherOrderAndTheIngredientsTakenOut) {
    for (auto [first, second] : {std::pair{"aspirin", "gancao"}, std::pair{"gancao", "aspirin"}}) {
        SCOPED_TRACE(first);
        Navigation& nav = open({"chebook", "gancao", "aspirin", "lighter"});
        view(nav, first);
        choose(nav, "combine");
        tp.ticks(40);
        EXPECT_EQ(nav.itemViewType(), "READY_COMBINE");
        ASSERT_TRUE(nav.prompt());
        tap(*nav.icon(second));
        tapConfirm();
        // The mixture goes to the front and both parts leave, while chebook and lighter keep their
        // order. The id is the same for either order of tapping, since its parts are sorted.
        EXPECT_EQ(items().items(), (List{"aspirin^gancao", "chebook", "lighter"}));
        ASSERT_TRUE(items().navigation());
        EXPECT_EQ(items().navigation()->itemViewType(), "NEW_ITEM") << "the mixture is presented";
        // Long enough for the untouched presentation to run out and the panel to close, which the
        // second round of the loop needs before it can open its own list.
        tp.ticks(140);
        EXPECT_EQ(items().panel(), ItemManager::Panel::Closed);
    }
}

TEST_F(Inventory, MixingRefusalsKeepTheIngredientsAndTheChoosingGoesOn) {
    struct Case {
        List list;
        const char* second;
        const char* remark;
    };
    // Three reasons for a refusal: the resulting mixture is already held, the partner does not
    // combine, or the partner is itself a mixture. In the first case both loose parts are carried
    // as well, and they must still be there afterwards.
    const Case cases[] = {
        {{"aspirin^gancao", "gancao", "aspirin"}, "gancao", "item_exist"},
        {{"green_key", "aspirin"}, "green_key", "item_combine_notmatch"},
        {{"bajiao^chenpi", "aspirin"}, "bajiao^chenpi", "item_combine_notmatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Navigation& nav = open(c.list);
        view(nav, "aspirin");
        choose(nav, "combine");
        tp.ticks(40);
        tap(*nav.icon(c.second));
        tapConfirm();
        EXPECT_EQ(subtitle(), remark(c.remark));
        EXPECT_EQ(items().items(), c.list);
        tp.ticks(6);
        ASSERT_EQ(items().navigation(), &nav) << "the same carousel";
        EXPECT_EQ(nav.itemViewType(), "READY_COMBINE");
        EXPECT_TRUE(nav.row()->mouseChildren()) << "choosing resumes once the dialog has gone";
        // Closes the panel, so that the next case opens a new one with its own list.
        tap(*items().itemButton());
        tp.ticks(30);
    }
}

TEST_F(Inventory, GivingAMixtureTakesOnlyThePartsCarriedAndAnIdHeldIsNotGivenTwice) {
    // Only gancao is carried, not aspirin. The mixture is given all the same: gancao is taken out,
    // the absent part is no obstacle, and the lighter stays.
    items().initItemList({"gancao", "lighter"});
    items().newItem("aspirin^gancao");
    EXPECT_EQ(items().items(), (List{"aspirin^gancao", "lighter"}));
    tp.ticks(150);
    items().newItem("lighter");
    EXPECT_EQ(subtitle(), remark("item_exist"));
    EXPECT_EQ(items().panel(), ItemManager::Panel::Closed) << "neither opened nor redrawn";
    // The order ignores case: by plain character codes "Gancao" would come before "aspirin",
    // because capitals sort first. The parts keep their own spelling.
    EXPECT_EQ(ItemManager::mixtureId("Gancao", "aspirin"), "aspirin^Gancao");
}

TEST_F(Inventory, ANewItemUntouchedClosesThePanelAtFrame97AndATapShowsItWithItsMenu) {
    // The carousel may take some frames to appear, so this ticks one at a time, up to 20, and
    // stops as soon as it is there. That way the clip is caught on frame 1 and the counts below
    // are exact. The result can be null, which callers assert against, as ASSERT cannot be used in
    // a lambda that returns a value.
    auto present = [&] {
        items().newItem("watch");
        for (int i = 0; i < 20 && !items().navigation(); ++i) tp.ticks(1);
        Navigation* nav = items().navigation();
        EXPECT_TRUE(nav && nav->newItemClip());
        return nav;
    };
    Navigation* nav = present();
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->newItemClip()->currentFrame(), 1);
    tp.ticks(95);
    EXPECT_EQ(items().panel(), ItemManager::Panel::Open) << "frame 96 of the presentation";
    tp.ticks(1);
    EXPECT_EQ(items().panel(), ItemManager::Panel::Closing) << "frame 97";
    tp.ticks(30);

    // An item already held would be refused instead of presented, so it has to go before the
    // second round.
    items().removeItem("watch");
    nav = present();
    ASSERT_TRUE(nav);
    tp.ticks(20);
    EXPECT_EQ(subtitle(), "A strange watch");
    tap(*nav->newItemClip());
    EXPECT_FALSE(nav->newItemClip());
    ASSERT_TRUE(nav->highlighted());
    EXPECT_FLOAT_EQ(nav->highlighted()->scaleX(), Navigation::TAP_THROUGH_SCALE);
    // The clip was on frame 1, then came 20 ticks and now 120 more, well past frame 97. The panel
    // still being open shows that the tap cancelled the automatic closing.
    tp.ticks(120);
    EXPECT_EQ(items().panel(), ItemManager::Panel::Open);
    ASSERT_TRUE(nav->menu());
    EXPECT_EQ(nav->menu()->actions(), (List{"use", "back"}));
    EXPECT_EQ(nav->itemViewType(), "NEW_ITEM");
}

TEST_F(Inventory, TheItemButtonOpensThePlainListAndQuitToSceneSwitchesOnlyAfterTheBackground) {
    items().newItem("watch");
    tp.ticks(140);
    Navigation& nav = openPanel();
    EXPECT_EQ(nav.itemViewType(), "LIST_ITEMS");
    Scene* before = SceneManager::getInstance().inScene();
    items().quitToScene(SceneFactory::create("House10"), "2", "3");
    // The old scene is checked before each tick for as long as the panel is not closed. The loop
    // ends on the first frame it is, and the new scene must be current by then, with no further
    // tick.
    for (int i = 0; i < 30 && items().panel() != ItemManager::Panel::Closed; ++i) {
        EXPECT_EQ(SceneManager::getInstance().inScene(), before);
        tp.ticks(1);
    }
    EXPECT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>("House10"));
    EXPECT_EQ(GameStatus::getInstance().text("currentSceneInId"), "3");
    EXPECT_EQ(before->mainMovie()->currentLabel(), "OUTRO2");
    tp.ticks(60);
    ASSERT_TRUE(items().itemButton()) << "rebuilt with the new scene";
    openPanel();
    tap(*items().itemButton());
    tp.ticks(30);
    EXPECT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>("House10"))
        << "the switch was forgotten";
}

TEST_F(Inventory, RowLayoutAndBoundsWithOneItemAndWithARowWiderThanTheStage) {
    Navigation& one = open({"watch"});
    // A row narrower than the stage is centred on zero: one icon at 40 makes a row 80 wide, so it
    // starts at -40 and has nowhere to scroll.
    EXPECT_FLOAT_EQ(one.row()->x(), -40);
    EXPECT_FLOAT_EQ(one.upperBound(), -40);
    EXPECT_FALSE(one.scrollable());
    tp.ticks(5);
    EXPECT_FALSE(one.isScrolling());
    view(one, "watch");
    tap(*items().itemButton());
    tp.ticks(30);

    Navigation& wide = open({"watch", "tire", "remoter", "liquid", "gun", "lamp"});
    std::vector<float> xs;
    for (const auto& icon : wide.icons()) xs.push_back(icon->x());
    EXPECT_EQ(xs, (std::vector<float>{40, 170, 300, 430, 560, 690}));
    // The icons stand 130 apart and the width is the last one's x plus 40, so 690 + 40 = 730. The
    // stage reaches from -300 to 300; the row's right end meets its right edge at 300 - 730 =
    // -430.
    EXPECT_FLOAT_EQ(wide.rowWidth(), 730);
    EXPECT_FLOAT_EQ(wide.upperBound(), -300);
    EXPECT_FLOAT_EQ(wide.lowerBound(), -430);
    EXPECT_TRUE(wide.scrollable());
    EXPECT_TRUE(wide.isScrolling()) << "no touch screen: the row runs under the pointer";
}

TEST_F(TouchInventory, AReleasedDragCoastsWithFrictionAndSpringsBackIntoTheBounds) {
    Navigation& nav = open({"watch", "tire", "remoter", "liquid", "gun", "lamp"});
    tp.ticks(60);
    ASSERT_NEAR(nav.row()->x(), -300, 0.3) << "a wide row opens against the stage's left edge";
    // Removes the small remainder of the opening glide, so that the exact positions below can be
    // compared.
    nav.row()->setX(-300);
    engine::Stage& stage = tp.stage();
    // Dragged 40 to the left, released at a speed of 10 per frame.
    stage.pointerDown({400, 100});
    stage.pointerMove({370, 100});
    stage.pointerMove({360, 100});
    stage.pointerUp({360, 100});
    EXPECT_FLOAT_EQ(nav.row()->x(), -340);
    // Friction is applied before the row moves, so even the first frame covers less than 10. Five
    // frames cover less than 50, which keeps the row above -390 and clear of the lower bound of
    // -430, where the spring would disturb the sums.
    float x = nav.row()->x(), speed = -10;
    for (int i = 0; i < 5; ++i) {
        tp.ticks(1);
        speed *= Navigation::FRICTION;
        x += speed;
        EXPECT_NEAR(nav.row()->x(), x, 1e-3) << "frame " << i;
    }
    for (int i = 0; i < 200; ++i) tp.ticks(1);
    EXPECT_NEAR(nav.xspeed(), 0, Navigation::STOP_SPEED);

    // Dragged right until the left edge is inside the stage: each frame a third of the way back.
    float rest = nav.row()->x();
    stage.pointerDown({100, 100});
    stage.pointerMove({100 + (-200 - rest), 100});
    // The repeated position makes the last movement zero, so the row is released without speed and
    // only the spring moves it.
    stage.pointerMove({100 + (-200 - rest), 100});
    stage.pointerUp({100 + (-200 - rest), 100});
    ASSERT_FLOAT_EQ(nav.row()->x(), -200);
    x = -200;
    int frames = 0;
    while (true) {
        // From -200 the first step is (-300 + 200) / 3 = -33.3, the next -22.2, and so on. The
        // step that first falls below STOP_SPEED is still made and then the motion ends, so the
        // row rests just short of -300 and not exactly on it.
        float step = (-300 - x) / 3;
        tp.ticks(1);
        x += step;
        EXPECT_NEAR(nav.row()->x(), x, 1e-3);
        ++frames;
        if (std::fabs(step) < Navigation::STOP_SPEED) break;
        ASSERT_LT(frames, 40);
    }
    float stoppedAt = nav.row()->x();
    tp.ticks(5);
    EXPECT_FLOAT_EQ(nav.row()->x(), stoppedAt) << "the frame step has stopped";
}

TEST_F(Inventory, ThrowingAwayTheMiddleOfThreeIconsClosesTheGap) {
    Navigation& nav = open({"gancao", "aspirin", "renshen"});
    // Taken before the icon is viewed, since oriX is the place the icon returns to and must itself
    // move left by one icon and one gap.
    float thirdX = nav.icon("renshen")->oriX;
    float width = nav.icon("aspirin")->localBounds().w;
    view(nav, "aspirin");
    choose(nav, "abandon");
    EXPECT_EQ(nav.itemViewType(), "READY_ABANDON");
    tapCancel();
    tp.ticks(6);
    EXPECT_TRUE(nav.menu()) << "cancelled: the item stays in view";
    choose(nav, "abandon");
    tapConfirm();
    EXPECT_EQ(items().items(), (List{"gancao", "renshen"}));
    tp.ticks(60);
    ASSERT_EQ(nav.icons().size(), 2u);
    Navigator* third = nav.icon("renshen");
    EXPECT_FLOAT_EQ(third->x(), thirdX - width - Navigation::ICON_GAP);
    EXPECT_FLOAT_EQ(third->oriX, third->x());
    EXPECT_EQ(third->index, 1);
    EXPECT_EQ(nav.itemViewType(), "LIST_ITEMS");
}

TEST_F(Inventory, ChoosingWhatToBurnLightsOnlyTheBurnableIcons) {
    Navigation& nav = open({"lighter", "chebook", "green_key", "mabu", "aspirin"});
    view(nav, "lighter");
    EXPECT_EQ(nav.menu()->actions(), (List{"burn", "back"}));
    choose(nav, "burn");
    tp.ticks(40);
    EXPECT_EQ(nav.itemViewType(), "READY_BURN");
    for (const auto& icon : nav.icons()) {
        // The lighter is dimmed too, although it is the item in use. The tolerance below allows
        // for the end of the fade.
        bool lit = icon->id() == "chebook" || icon->id() == "mabu";
        EXPECT_NEAR(icon->alpha(), lit ? 1 : Navigation::DIMMED_ALPHA, 0.02) << icon->id();
        EXPECT_EQ(icon->mouseEnabled(), lit) << icon->id();
    }
    ASSERT_TRUE(nav.prompt());
    EXPECT_EQ(nav.prompt()->promptText()->text(), remark("select_burn"));
    tap(*nav.prompt()->backLink());
    tp.ticks(40);
    EXPECT_TRUE(nav.menu()) << "the prompt's back views the lighter again";
    EXPECT_EQ(nav.highlighted()->id(), "lighter");
}

TEST_F(Inventory, MenusOfferTheActionsInTheirOrderTwentyUnitsApart) {
    struct Case {
        const char* id;
        List actions;
    };
    for (const Case& c : {Case{"aspirin", {"combine", "abandon", "back"}},
                          Case{"aspirin^gancao", {"use", "abandon", "back"}},
                          Case{"chebook", {"read", "back"}}, Case{"green_key", {"back"}},
                          Case{"name_card", {"flip", "back"}}, Case{"folder", {"open", "back"}}}) {
        auto menu = std::make_shared<ItemMenu>();
        menu->create(c.id);
        EXPECT_EQ(menu->actions(), c.actions) << c.id;
        for (std::size_t i = 1; i < menu->numChildren(); ++i) {
            auto* above = menu->childAt(i - 1);
            EXPECT_FLOAT_EQ(menu->childAt(i)->y(), above->y() + above->localBounds().h + ItemMenu::LINK_GAP);
        }
    }
    Navigator mixture("baiguo^diazepam");
    EXPECT_EQ(mixture.picture()->className(), "combine");
}

TEST_F(Inventory, TheNameCardShowsTheCardCodeAndFlipsBetweenItsSides) {
    GameStatus::getInstance().set("pswdOnCard", GameValue::read("052719"));
    Navigator card("name_card");
    auto* back = card.picture()->childAs<engine::Clip>("back");
    ASSERT_TRUE(back);
    std::string shown;
    for (int i = 0; i < 6; ++i)
        shown += std::to_string(back->childAs<engine::Clip>("d" + std::to_string(i))->currentFrame() - 1);
    EXPECT_EQ(shown, "052719");
    for (const char* side : {"SIDE1", "SIDE2", "SIDE1"}) {
        card.doAction("flip");
        EXPECT_EQ(card.picture()->currentLabel(), side);
    }
}

TEST_F(Inventory, StatusIconsOnePerIdAndATapRemovesOne) {
    // The same id added twice gives two icons, and the tap below takes away one of them, not both.
    items().addStatus("watch");
    items().addStatus("watch");
    engine::Container* bar = items().statusBar();
    ASSERT_EQ(bar->numChildren(), 2u);
    EXPECT_FLOAT_EQ(bar->childAt(1)->x(), bar->childAt(0)->localBounds().w + StatusBar::ICON_GAP);
    tap(*bar->childAt(1));
    EXPECT_EQ(items().statusList(), List{"watch"});
    EXPECT_EQ(items().statusBar()->numChildren(), 1u);
}

TEST_F(Inventory, TheRestartFromTheQuitButtonLandsOnTheLoadingScreenWithNothingCarried) {
    items().initItemList({"watch"});
    tap(*items().quitButton());
    tapConfirm();
    EXPECT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>("LoadScene"));
    EXPECT_TRUE(items().items().empty());
    EXPECT_FALSE(items().itemClip()) << "the item bar goes away for the loading screen";
}

// ---- The book reader ----

TEST(PageFlowUnits, ATagIsOneUnitWithTheTextGluedToItsEnds) {
    // English is cut at spaces, yet the space inside the font tag does not split it, and the word
    // after the tag stays in its unit. In Chinese each character is a unit, punctuation included,
    // and a tag stands alone.
    auto en = PageFlow::units(R"(1. <font color="#003399">Glycyrrhiza</font> with)", true);
    std::vector<std::string> texts;
    for (const auto& u : en) texts.push_back((u.tag ? "T:" : "") + u.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.", "", R"(T:<font color="#003399" >Glycyrrhiza)", "T:</font >", "with"}));
    auto cn = PageFlow::units(R"(一、<font color="#003399">甘草</font>与)", false);
    texts.clear();
    for (const auto& u : cn) texts.push_back((u.tag ? "T:" : "") + u.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"一", "、", R"(T:<font color="#003399">)", "甘", "草", "T:</font>", "与"}));
}

class BookReading : public Inventory {
protected:
    explicit BookReading(std::optional<bool> touch = std::nullopt) : Inventory(touch) {}

protected:
    // The handbook's pages in a language; no page ends inside a tag.
    std::vector<std::string> handbook(const char* language) {
        GameStatus::getInstance().language = language;
        Book book;
        book.createBook("chebook");
        std::vector<std::string> pages;
        for (std::size_t i = 0; i < book.pageCount(); ++i) {
            auto* field = book.page(i)->childAs<engine::TextField>("pageContentText");
            pages.push_back(field->htmlText());
            EXPECT_EQ(book.page(i)->childAs<engine::TextField>("pageIndicateText")->text(),
                      std::to_string(i + 1) + "/" + std::to_string(book.pageCount()));
            EXPECT_LE(field->textHeight(), field->boxHeight() - Book::PAGE_MARGIN);
        }
        return pages;
    }
    static void expectTagsWhole(const std::vector<std::string>& pages) {
        for (const auto& page : pages) {
            EXPECT_EQ(std::count(page.begin(), page.end(), '<'), std::count(page.begin(), page.end(), '>')) << page;
            std::size_t open = page.rfind('<');
            // Equal counts alone would pass a page such as "b>text<b", so the last "<" must also
            // have a ">" after it. A page with no ">" at all gets through this check, npos being
            // the largest value, but fails the count.
            if (open != std::string::npos) {
                EXPECT_GT(page.rfind('>'), open) << page;
            }
        }
    }
};

TEST_F(BookReading, PagesNeverSplitATagInEitherLanguage) {
    for (const char* language : {"en", "cn"}) {
        SCOPED_TRACE(language);
        auto pages = handbook(language);
        EXPECT_GE(pages.size(), 2u) << "the handbook fills more than one page";
        expectTagsWhole(pages);
    }
}

TEST_F(BookReading, PageBreaksFallBetweenWordsInEnglishAndBetweenAnyCharactersInChinese) {
    const std::vector<PageFlow::Unit> words = PageFlow::units("alpha beta gamma delta", true);
    // "alpha beta" has 10 characters and adding gamma makes 16, so the page breaks there; "gamma
    // delta" has 11 and fits.
    auto fitsTwelve = [](const std::string& s) { return s.size() <= 12; };
    EXPECT_EQ(PageFlow::pages(words, true, fitsTwelve), (std::vector<std::string>{"alpha beta", "gamma delta"}));
    auto chars = PageFlow::units("甲乙丙丁戊", false);
    // These characters take three bytes each in UTF-8, so six bytes hold two of them.
    auto fitsTwo = [](const std::string& s) { return s.size() <= 6; };
    EXPECT_EQ(PageFlow::pages(chars, false, fitsTwo), (std::vector<std::string>{"甲乙", "丙丁", "戊"}));
    auto never = [](const std::string&) { return false; };
    EXPECT_EQ(PageFlow::pages(words, true, never).size(), 4u) << "a unit too tall stands alone";
}

class TouchBookReading : public BookReading {
protected:
    TouchBookReading() : BookReading(true) {}
};

TEST_F(TouchBookReading, AReleasedDragGlidesToTheNearestPage) {
    auto book = std::make_shared<Book>();
    book->createBook("folder_file");
    root->addChild(book);
    tp.ticks(13);
    float pitch = book->bookHeight() + Book::PAGE_GAP;
    struct Case {
        float pitches;
        int page;
    };
    for (Case c : {Case{1.4f, 1}, Case{1.6f, 2}, Case{-0.7f, 0}, Case{20, 8}}) {
        // Read again for each case, because the glide before it left the container elsewhere. The
        // pointer moves by the target minus this value, so the release happens at exactly -pitches
        // * pitch: 1.4 rounds to page 1, 1.6 to page 2, and -0.7 and 20 are held to the first and
        // last page, 0 and 8.
        float from = book->pageContainer()->y();
        tp.stage().pointerDown({300, 200});
        tp.stage().pointerMove({300, 200 - c.pitches * pitch - from});
        tp.stage().pointerUp({300, 200 - c.pitches * pitch - from});
        EXPECT_EQ(book->nearestPage(), c.page) << c.pitches;
        tp.ticks(30);
        EXPECT_NEAR(book->pageContainer()->y(), -book->page(static_cast<std::size_t>(c.page))->y(),
                    Book::GLIDE_TOLERANCE) << c.pitches;
    }
    EXPECT_EQ(book->pageCount(), 9u);
}

}  // namespace
