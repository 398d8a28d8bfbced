// The asset data loader: any file of the library parses and reads into clip definitions, or is
// reported, without running out of stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/LibraryReader.h"
#include "engine/assets/LibrarySource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Result<engine::LibrarySource> source = engine::LibrarySource::parse(
        "fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    if (!source) return 0;
    std::vector<engine::LibrarySource> sources;
    sources.push_back(std::move(source).value());
    std::vector<std::string> errors;
    engine::LibraryReader(sources, errors).read();
    return 0;
}
