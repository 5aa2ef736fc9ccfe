/*
 * Looks up each entry point of ASTER_GL_FUNCTIONS through the loader as "gl" plus its name. It
 * throws on an empty loader or on the first null result.
 */
#include "platform/render/GLFunctions.hpp"

#include <string>

#include "platform/Error.hpp"

namespace aster {

GLFunctions::GLFunctions(const Loader& loader) {
    if (!loader) throw Error("GL: no function loader");
#define ASTER_GL_LOAD(type, name)                                                  \
    name = reinterpret_cast<type>(loader("gl" #name));                           \
    if (name == nullptr) throw Error(std::string("GL: the context has no gl") + #name);
    ASTER_GL_FUNCTIONS(ASTER_GL_LOAD)
#undef ASTER_GL_LOAD
}

}  // namespace aster
