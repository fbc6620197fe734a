// The program's image resources, built into the program file (arv3/CMakeLists.txt).
#include "platform/kit/resources.h"

namespace arv3 {
namespace {

// The maker's logo of the About window.
[[maybe_unused]] const bool logoSet = [] {
    kit::setResource("VEXA", ":/arv3/vexa.jpg");
    return true;
}();

}  // namespace
}  // namespace arv3
