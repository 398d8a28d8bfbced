#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/Condition.h"

/// The rows of the world description (format: world/README.md), as read and checked. Plain data:
/// what happens is decided by ReactionRunner, what is drawn by the asset library.

/// Where the row was written, for messages.
struct RowPlace {
    std::string file;
    int line = 0;
    std::string where() const { return file + ":" + std::to_string(line); }
};

/// One field set by an action: `isDogShown` (true), `!isDogShown` (false), `section=4`, or a
/// number counted up or down: `usedStone+=1`, `medicineFeedTimes-=1`.
struct Assignment {
    std::string field;
    /// The written value; for a bare or negated flag "true" or "false".
    std::string value;
    bool flag = false;
    /// The value is added to the field's number rather than put in its place.
    bool add = false;
};

/// A switch to another scene.
struct GoTo {
    std::string target;
    std::string exitId;
    std::string entryId;
    /// The room argument of the scene built.
    std::string room;
};

/// A child clip of the scene shown at one frame: `sign:2`, or at a label: `medicine:GANCAO`.
struct FrameShown {
    std::string child;
    std::string frame;
};

/// What one tap, one entry end or one cutscene end does, in this order: set the fields, remove
/// items, take (hide the tapped hotspot) and give the item, show frames of children and stop
/// them, hide and show children, say the remark, run the named rule, switch.
struct Action {
    std::vector<Assignment> sets;
    /// Hides the tapped hotspot and gives this item.
    std::string take;
    /// Gives this item without hiding anything.
    std::string give;
    /// Takes these items (blank-separated) from the inventory (in an item rule, "*" is the item
    /// used or burned).
    std::string remove;
    /// Children of the scene (under "bg", else at the top of its clip) stopped at a frame.
    std::vector<FrameShown> frames;
    /// Children of the scene that stop where they are (a fan that stands still).
    std::vector<std::string> stops;
    /// Children of the scene (under "bg", else at the top of its clip) hidden or shown again; a
    /// hidden child stays in the scene, unlike a hotspot whose condition fails.
    std::vector<std::string> hides;
    std::vector<std::string> shows;
    std::string say;
    std::string rule;
    std::optional<GoTo> go;
    RowPlace place;

    /// The ids of `remove`, one by one.
    std::vector<std::string> removedItems() const;

    bool empty() const {
        return sets.empty() && take.empty() && give.empty() && remove.empty() && frames.empty() &&
               stops.empty() && hides.empty() && shows.empty() && say.empty() && rule.empty() &&
               !go;
    }
};

/// An ordered list of "when this, do that" branches; the first whose condition holds runs. An
/// `else` branch is a branch whose condition always holds. A plain action is one branch.
struct Reaction {
    struct Branch {
        Condition when;
        Action action;
    };
    std::vector<Branch> branches;

    bool empty() const { return branches.empty(); }
};

/// A hotspot: a named child of the clip's "bg", shown when its condition holds at the scene's
/// set-up, doing its reaction on a tap. A hotspot without a reaction is a picture.
struct HotspotRow {
    std::string name;
    Condition shown;
    std::string shownText;
    /// What the placeholder drawing shows for it, by language.
    std::string captionCn;
    std::string captionEn;
    Reaction tap;
    RowPlace place;
};

/// A place (a playable scene) or a close-up.
struct PlaceRow {
    enum class Kind { Place, Closeup };
    /// The registry key: the class name saved as the current scene, and the default clip's stem.
    std::string id;
    /// The scene id the game tests (the music, the item rules); the registry key unless given.
    std::string sceneId;
    std::string clipClass;
    Kind kind = Kind::Place;
    std::string area;
    /// Entry and exit ids in use ("" for the plain labels).
    std::vector<std::string> entries;
    std::vector<std::string> exits;
    std::vector<HotspotRow> hotspots;
    /// What happens when the scene is built, before any hotspot is shown, in the order written.
    std::vector<Reaction> built;
    /// What happens when the entry has ended.
    Reaction entered;
    RowPlace place;

    const HotspotRow* hotspot(std::string_view name) const {
        for (const auto& h : hotspots) {
            if (h.name == name) return &h;
        }
        return nullptr;
    }
};

/// What a cutscene does when its clip sends a cue of its own (the old man's "sound01"): the music
/// as at the start or entry end, then the reaction.
struct CueRow {
    std::string name;
    std::string music;
    Reaction reaction;
    RowPlace place;
};

/// A cutscene: its subtitle id, its clip and what it leads to when it ends or is skipped.
struct CutsceneRow {
    std::string id;
    std::string movieId;
    std::string clipClass;
    std::string area;
    /// The music when the entry starts and when it ends: a track id, "fade-out", or "" (as is).
    std::string musicAtStart;
    std::string musicAtEntered;
    /// What happens when the cutscene is built, in the order written.
    std::vector<Reaction> built;
    std::vector<CueRow> cues;
    Reaction end;
    RowPlace place;
};

/// What an item does when it is used (or burned) in a scene: the first row that fits the item,
/// the scene id and its test. Rows that name scenes are tried before rows that do not, and rows
/// that name items before wildcard rows; rows of one rank in the order written. An action's `go`
/// closes the inventory first, then switches.
struct ItemRow {
    enum class Kind { Use, Burn };
    Kind kind = Kind::Use;
    /// Item ids; "*" fits any item, "^" any mixture (an id holding "^").
    std::vector<std::string> items;
    /// Scene ids (as the scenes name themselves: "map", "House10"); empty fits any scene.
    std::vector<std::string> scenes;
    Condition test;
    Action action;
    RowPlace place;

    bool fitsItem(std::string_view item) const;
    bool fitsScene(std::string_view sceneId) const;
    /// 0 is tried first: a scene and an item named; 3 last: neither.
    int rank() const;
};
