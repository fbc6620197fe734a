#include "resources/embedded_files.h"

#define RESOURCE_SYMBOLS(id) extern const char resource_##id##_begin[], resource_##id##_end[];

extern "C" {
RESOURCE_SYMBOLS(1001)
RESOURCE_SYMBOLS(1002)
RESOURCE_SYMBOLS(1003)
RESOURCE_SYMBOLS(1004)
RESOURCE_SYMBOLS(1005)
}

namespace resources {

namespace {

std::string_view span(const char* begin, const char* end) {
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

std::string_view embeddedFile(int resource) {
    switch (resource) {
        case kPictureTool:
            return span(resource_1001_begin, resource_1001_end);
        case kCardTemplate:
            return span(resource_1002_begin, resource_1002_end);
        case kStarter:
            return span(resource_1003_begin, resource_1003_end);
        case kViewer:
            return span(resource_1004_begin, resource_1004_end);
        case kSearchProgram:
            return span(resource_1005_begin, resource_1005_end);
        default:
            return {};
    }
}

}  // namespace resources
