// The store file reader: any bytes in a store file are either its values or a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/NamedStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::NamedStore::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
