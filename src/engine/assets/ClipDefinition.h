#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// How a placeholder draws an object's own layer when no picture file replaces it.
struct ArtDefinition {
    /// Drawn area in the owner's coordinates; an empty rectangle draws nothing and is not hit.
    Rect rect;
    Color fill{0, 0, 0, 0};
    Color stroke{0, 0, 0, 0};
    /// "rect", "ellipse", "arrow-left", "arrow-right", "arrow-up", "arrow-down".
    std::string shape = "rect";
    /// Text drawn in the middle of the area (a scene id, a hotspot's name).
    std::string caption;
    Color captionColor{255, 255, 255, 255};
    float captionSize = 14;
    /// A picture file (.svg or .png) drawn over the rectangle instead of all of the above; filled
    /// by the library from the files it finds for a child.
    std::string image;
};

/// A change from a frame on. Opacity and offsets apply to the whole clip, its children included
/// (as a timeline animates everything on it), on top of whatever the code sets; they glide
/// linearly to the next key that sets them. Caption and fill change the clip's own layer and hold
/// until the next key that sets them.
struct ArtKey {
    int frame = 1;
    std::optional<float> alpha;
    std::optional<float> dx;
    std::optional<float> dy;
    std::optional<std::string> caption;
    std::optional<Color> fill;
};

enum class ChildKind { Clip, Button, Text, Shape };

/// Initial text of a text-field child.
struct TextDefinition {
    std::string text;
    bool html = false;
    float size = 14;
    Color color{255, 255, 255, 255};
    bool bold = false;
    /// "left", "center", "right".
    std::string align = "left";
    bool wordWrap = false;
    bool multiline = false;
};

/// A named child that the clip creates itself.
struct ChildDefinition {
    std::string name;
    ChildKind kind = ChildKind::Clip;
    /// The library class of a clip or button child (any class of the library); a clip
    /// child with a class has that class's own timeline. Empty for plain children.
    std::string className;
    /// Position (x, y) in the parent clip, and size of the drawn or hit area.
    Rect rect;
    /// The frames on which the child exists; a new instance is made each time the span is
    /// entered. lastFrame 0 means the last frame of the clip.
    int firstFrame = 1;
    int lastFrame = 0;
    bool visible = true;
    /// Own drawing of a plain clip, button or shape child (area relative to the child's origin).
    ArtDefinition art;
    /// Only for text children.
    TextDefinition text;
};

/// What happens on one frame of a timeline.
struct FrameDefinition {
    bool stop = false;
    std::vector<std::string> cues;
};

/// A clip class of the asset library: its timeline, its named children and how it is drawn.
struct ClipDefinition {
    /// The most levels of clips within clips, the clip itself included; deeper data is an error,
    /// since building it would overflow the stack.
    static constexpr int DEEPEST = 64;

    std::string className;
    /// Levels of clips from this one down to its deepest child clip: 1 without child clips.
    int depth = 1;
    /// Frames 1..frames.size(); frames[0] is frame 1.
    std::vector<FrameDefinition> frames;
    std::unordered_map<std::string, int> labels;
    std::vector<ChildDefinition> children;
    ArtDefinition art;
    /// Sorted by frame.
    std::vector<ArtKey> artKeys;
    /// Picture files that replace the placeholder, by frame (empty: none for that frame). Filled by
    /// the library from the files it finds for the class.
    std::vector<std::string> frameImages;

    int frameCount() const { return static_cast<int>(frames.size()); }
    std::optional<int> frameOfLabel(const std::string& label) const {
        auto it = labels.find(label);
        if (it == labels.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace engine
