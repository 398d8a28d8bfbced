#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FadeSprite.h"
#include "engine/timeline/Clip.h"
#include "navigation/StageDrag.h"
#include "utils/FrameStep.h"

class TextLink;

/// The reader of documents and books: the pages of the book's entry in the current language one
/// below the other, 10 units apart, the first centred on the reader's origin (the stage centre),
/// and a back link that sends "close". Once faded in, the pages are dragged up and down with a
/// glide to the nearest page on a touch screen, or run under the pointer's height elsewhere.
class Book : public FadeSprite {
public:
    static constexpr float PAGE_GAP = 10;
    /// A page is full when its text is taller than its field less this.
    static constexpr float PAGE_MARGIN = 20;
    /// Hover scrolling: the pages move by the pointer's offset from the middle over this.
    static constexpr float HOVER_DIVISOR = 20;
    /// A page glide ends within this distance.
    static constexpr float GLIDE_TOLERANCE = 1;

    Book();
    ~Book() override;

    void createBook(const std::string& id);

    engine::Container* pageContainer() const { return pages_.get(); }
    std::size_t pageCount() const { return pageClips_.size(); }
    engine::Clip* page(std::size_t i) const { return pageClips_[i].get(); }
    float bookHeight() const { return bookHeight_; }
    TextLink* backLink() const { return backLink_.get(); }
    /// Which page a released drag glides to: the nearest, limited to the pages there are.
    int nearestPage() const;
    bool gliding() const { return glide_.running(); }

protected:
    void activate() override;
    void deactivate() override;

private:
    void addTextPages(const std::string& text, bool english);
    void addImagePage(const std::string& src);
    void placePage(std::shared_ptr<engine::Clip> page);
    void numberPages();
    void pressed();
    void moved();
    void released();
    void stepGlide();
    void stepHover();
    void release();

    std::shared_ptr<engine::Container> pages_;
    std::vector<std::shared_ptr<engine::Clip>> pageClips_;
    std::shared_ptr<TextLink> backLink_;
    float bookHeight_ = 0;
    float oldMouseY_ = 0;
    int targetPage_ = 0;
    bool dragging_ = false;
    bool isScrolling_ = false;
    FrameStep glide_;
    FrameStep hover_;
    StageDrag drag_;
};
