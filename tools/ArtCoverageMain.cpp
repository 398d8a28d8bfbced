// Prints how much of the asset library is drawn: "art for N of M", then every class and child
// that still shows its placeholder, one to a line. Usage: corvane-art-coverage [ASSETS_DIR]
#include <cstdio>
#include <filesystem>

#include "engine/assets/ArtCoverage.h"
#include "utils/ClipShorthands.h"

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
    auto library = engine::AssetLibrary::load(assets, ClipShorthands::forGame());
    if (!library) {
        std::fprintf(stderr, "%s\n", library.error().message.c_str());
        return 2;
    }
    const engine::ArtCoverage coverage = engine::ArtCoverage::of(library.value());
    std::printf("%s\n", coverage.figure().c_str());
    for (const std::string& part : coverage.placeholders) std::printf("placeholder: %s\n", part.c_str());
    return 0;
}
