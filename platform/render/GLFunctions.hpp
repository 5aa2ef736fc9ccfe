/*
 * Declares the table of GL entry points the renderer calls, as one X-macro list of pointer type
 * and name. The list is expanded twice: here into one null-initialised member per entry, and in
 * the constructor into a loader lookup of "gl" plus the name, checked for null. Renderer parts
 * such as the blend state, clip stack and framebuffer object take the table by const reference and
 * call through it, for example gl.Enable(...). The table must therefore outlive them, and their
 * calls need the table's context current. Every file that includes this header gets the PFN types
 * and GL enum values from GL/glcorearb.h.
 */
#pragma once

// Internal to platform/render: the only header that brings in the GL declarations.
#include <GL/glcorearb.h>

#include <functional>

namespace aster {

/// The GL entry points the renderer uses, loaded through the context's proc-address function
/// (EGL or SDL), so nothing links against a GL library directly.
#define ASTER_GL_FUNCTIONS(X)                                              \
    X(PFNGLGETERRORPROC, GetError)                                         \
    X(PFNGLGETSTRINGPROC, GetString)                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                   \
    X(PFNGLVIEWPORTPROC, Viewport)                                         \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                     \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                 \
    X(PFNGLCLEARPROC, Clear)                                               \
    X(PFNGLENABLEPROC, Enable)                                             \
    X(PFNGLDISABLEPROC, Disable)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                       \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)               \
    X(PFNGLSCISSORPROC, Scissor)                                           \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                   \
    X(PFNGLSTENCILOPPROC, StencilOp)                                       \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                   \
    X(PFNGLCOLORMASKPROC, ColorMask)                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                             \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                     \
    X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation)                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                       \
    X(PFNGLUNIFORM2IPROC, Uniform2i)                                       \
    X(PFNGLUNIFORM3IPROC, Uniform3i)                                       \
    X(PFNGLUNIFORM4IPROC, Uniform4i)                                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                       \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                       \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                       \
    X(PFNGLUNIFORMMATRIX2FVPROC, UniformMatrix2fv)                         \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                               \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                     \
    X(PFNGLBUFFERDATAPROC, BufferData)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                   \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                     \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)           \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                         \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                   \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)             \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                           \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                     \
    X(PFNGLFINISHPROC, Finish)

// A plain table of function pointers with no other state, so copying it copies the pointers.
// Entries are named without the gl prefix, so the loader is asked for glGetError when the member
// is GetError. Adding an entry point takes one X(type, name) line in the list above, using its
// PFNGL...PROC type from glcorearb.h. The last line of the list must have no trailing backslash.
// The order of entries decides only which missing function the thrown error names.
struct GLFunctions {
    using Loader = std::function<void*(const char*)>;

    /// Loads every entry point; throws aster::Error naming the first one the context lacks.
    explicit GLFunctions(const Loader& loader);

// Each member is null until the constructor assigns it. Once the constructor returns, every member
// is non-null, because any null lookup throws first.
#define ASTER_GL_MEMBER(type, name) type name = nullptr;
    // Expands the list through ASTER_GL_MEMBER, one member per entry, in list order. The macro is
    // undefined right after, so other expansions of the list can reuse the name.
    ASTER_GL_FUNCTIONS(ASTER_GL_MEMBER)
#undef ASTER_GL_MEMBER
};

}  // namespace aster
