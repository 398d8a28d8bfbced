#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth/Element.h"
#include "engine/audio/synth/Track.h"
#include "engine/core/LineIndex.h"
#include "engine/core/Result.h"

namespace engine::synth {

/// Reads the scores of a music file, reporting every fault of the file at once.
class ScoreReader {
public:
    /// The text must outlive the reader.
    ScoreReader(std::string fileName, std::string_view text);

    Result<std::vector<Track>> read();

private:
    int lineAt(std::ptrdiff_t offset) const;
    std::string where(pugi::xml_node node) const;

    void readTracks(pugi::xml_node root, std::vector<Track>& tracks);
    Track readTrack(pugi::xml_node node);
    void readTrackAttributes(const Element& e, Track& t);
    void readTrackParts(pugi::xml_node node, Track& t);
    void readKey(const Element& e, Track& t);
    void readChords(pugi::xml_node node, Track& t);
    void readVoice(pugi::xml_node node, Track& t);
    void readPattern(const Element& e, std::string_view text, double step, bool pitched,
                     const Track& t, Voice& v);
    std::optional<Step> readStep(const Element& e, std::string_view word, double step,
                                 bool pitched);
    bool readNotes(const Element& e, std::string_view word, std::string_view head, Step& s);
    /// Reports a part of the score that does not repeat a whole number of times in the track.
    void checkFits(const Element& e, const char* what, double beats, const Track& t);

    std::string fileName_;
    std::string_view text_;
    LineIndex lines_;
    pugi::xml_document document_;
    std::vector<std::string> errors_;
};

}  // namespace engine::synth
