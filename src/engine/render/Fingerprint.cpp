/*
 * Feeds each line's position and ascent, then its runs' text bytes, place and style, into one
 * running hash, so the result depends on their order.
 */
#include "engine/render/Fingerprint.h"

#include "engine/text/TextLayout.h"

namespace engine {

std::uint64_t Fingerprint::of(const TextLayout& layout) {
    Fingerprint f;
    for (const TextLine& line : layout.lines) {
        f.add(line.y);
        f.add(line.ascent);
        for (const TextRun& run : line.runs) {
            f.add(run.text.data(), run.text.size());
            f.add(run.x);
            f.add(run.style.size);
            f.add(run.style.bold);
            f.add(run.style.color);
        }
    }
    return f.h;
}

}  // namespace engine
