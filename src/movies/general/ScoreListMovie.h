#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/SubscriptionList.h"
#include "engine/core/Geometry.h"
#include "engine/platform/Timer.h"
#include "movies/Movie.h"

class ServerManager;
class TextLink;

/// The online score board: fetches the list from the score service (asking again, after a short
/// and growing pause, until it comes), sorts it by stones and then time, and shows it five rows
/// to a page, with page arrows and, on touch screens, swiping. Reached from the title screen and
/// left by its back link.
class ScoreListMovie : public Movie {
public:
    static constexpr int ROWS_PER_PAGE = 5;
    static constexpr float PAGE_WIDTH = 600;
    /// Where the pages' group sits in "container": the stage centre across, 20 below the middle.
    static constexpr float LIST_X = 300;
    static constexpr float LIST_Y = 220;
    /// A last move faster than this, in units per move, turns the page whatever the distance.
    static constexpr float FLICK_SPEED = 5;
    /// The pause before asking again after a failed list request doubles from the first to the
    /// longest.
    static constexpr double RETRY_FIRST_MS = 250;
    static constexpr double RETRY_LONGEST_MS = 4000;

    /// One row of the board, as the service sent it.
    struct Entry {
        std::string name;
        double time = 0;
        std::string stones;
        int stoneCount = 0;
    };

    ScoreListMovie();
    ~ScoreListMovie() override;

    /// The list answer's entries, more stones first, then the shorter time; ties keep the
    /// answer's order.
    static std::vector<Entry> sortedEntries(pugi::xml_node root);

    // What tests and the automation look at.
    bool available() const { return available_; }
    ServerManager* currentRequest() const { return request_.get(); }
    /// The pause before the next try after a failure.
    double retryDelayMs() const { return retryDelayMs_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int targetPage() const { return targetPage_; }
    /// The group of pages, once the list has come.
    engine::Container* list() const { return list_.get(); }

    /// The list is still on its way (the waiting sign shows).
    bool busy() const override;

protected:
    void initButtons() override;
    void introFinished() override;
    void playOutro(const std::string& id = "") override;
    void removedHandler() override;

private:
    void requestList();
    void answered(engine::Event& event, bool ok);
    void buildList(const pugi::xml_document& answer);
    void showNotice(const std::string& html);
    void fillPage(engine::Clip& page, int pageIndex, const std::vector<Entry>& entries);
    void showTitle(pugi::xml_node root);
    void showPage(int page);
    void glide();
    void updateVisibility();
    void pressed(engine::Point stagePoint);
    void moved(engine::Point stagePoint);
    void released();
    void leave();
    static void openLink(const std::string& url);

    bool available_ = false;
    std::shared_ptr<ServerManager> request_;
    double requestId_ = -1;
    double retryDelayMs_ = RETRY_FIRST_MS;
    engine::Timer retry_;
    std::shared_ptr<TextLink> backLink_;
    std::shared_ptr<engine::Container> list_;
    std::vector<std::shared_ptr<engine::Clip>> pages_;
    int targetPage_ = 0;
    bool gliding_ = false;
    bool dragging_ = false;
    float pressX_ = 0;
    float listStartX_ = 0;
    float swipeSpeed_ = 0;
    /// Every listener this screen added, with the object it was added to.
    engine::SubscriptionList listeners_;
};
