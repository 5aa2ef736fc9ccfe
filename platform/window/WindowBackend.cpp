#include "platform/window/WindowBackend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cctype>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/Multitouch.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/render/GLRenderer.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/window/FramePacer.hpp"

namespace aster {

namespace {
// One context kind everywhere, the offscreen test renderer's too: desktop 3.3, compatibility
// profile where the driver gives one (the renderer then draws quads as GL_QUADS), else core.
constexpr int kGLMajor = 3;
constexpr int kGLMinor = 3;

[[noreturn]] void fail(const std::string& what) {
    throw Error("WindowBackend: " + what + ": " + SDL_GetError());
}

void validate(const WindowConfig& config) {
    const auto reject = [](const std::string& why) { throw Error("WindowBackend: " + why); };
    if (config.width <= 0 || config.height <= 0) {
        reject("invalid window size " + std::to_string(config.width) + "x" + std::to_string(config.height));
    }
    if (!(config.frameRate > 0) || config.frameRate == std::numeric_limits<double>::infinity()) {
        reject(std::to_string(config.frameRate) + " is not a positive frame rate");
    }
    if (config.colorDepth != 16 && config.colorDepth != 24 && config.colorDepth != 32) {
        reject("unsupported colour depth " + std::to_string(config.colorDepth));
    }
}

void requestContext(const WindowConfig& config) {
    SDL_GL_ResetAttributes();
    const bool sixteen = config.colorDepth == 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.colorDepth == 32 ? 8 : 0);
    // The renderer brings its own depth and stencil buffer to the frames that clip to a rotated
    // rectangle: a window framebuffer with either costs every frame (llvmpipe then fills
    // rectangles on its general triangle path).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Left unset, SDL takes either kind; 0 would demand a software one.
    if (config.hardware) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGLMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGLMinor);
}

// Mesa unloads its GL driver when the display closes, and a few blocks that only the driver's own
// data pointed to are then reported by leak checkers, with stacks that nothing can name or
// suppress. Kept loaded to the end of the process, they stay reachable. Drivers are the "*_dri.so"
// modules; each is opened once more without ever being closed, and marked never to be unloaded.
void keepGLDriverLoaded() {
#if defined(__linux__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(found)->emplace_back(path);
            return 0;
        },
        &drivers);
    // Outside the walk: it holds the loader's lock.
    for (const auto& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Takes the stage's size from the window.
Stage& installed(Backend& backend, int width, int height) {
    Lib::install(backend, width, height);
    return Lib::stage();
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
bool hasScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}
}  // namespace

struct WindowBackend::Native {
    using ReadPixelsFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using PixelStoreiFn = void(APIENTRY*)(GLenum, GLint);

    Native(const WindowConfig& config, const std::string& title) {
        validate(config);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start the video subsystem");
        videoStarted = true;
        try {
            requireDisplay();
            open(config, title);
        } catch (...) {
            release();
            throw;
        }
    }
    ~Native() { release(); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // With no display SDL falls back to drivers that show nothing; a window nobody can see is a
    // failure unless the caller asked for one of them by name.
    static void requireDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string current = driver ? driver : "";
        if (current != "offscreen" && current != "dummy") return;
        const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (requested && SDL_strcasecmp(requested, current.c_str()) == 0) return;
        throw Error("WindowBackend: no display is available");
    }

    void open(const WindowConfig& config, const std::string& title) {
        requestContext(config);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (config.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, config.width,
                                  config.height, flags);
        if (!window) fail("cannot open the window");
        context = SDL_GL_CreateContext(window);
        if (!context) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            context = SDL_GL_CreateContext(window);
        }
        if (!context) {
            fail("cannot create an OpenGL " + std::to_string(kGLMajor) + "." + std::to_string(kGLMinor) +
                 " context");
        }
        if (SDL_GL_MakeCurrent(window, context) != 0) fail("cannot use the OpenGL context");
        keepGLDriverLoaded();
        // Without vertical sync the frame loop alone sets the pace; a driver may refuse either.
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        readPixels = load<ReadPixelsFn>("glReadPixels");
        pixelStorei = load<PixelStoreiFn>("glPixelStorei");
        renderer = std::make_unique<GLRenderer>([](const char* name) { return SDL_GL_GetProcAddress(name); },
                                                ShaderDialect::AUTO, config.stencilBuffer);
    }

    template <class Fn>
    Fn load(const char* name) {
        void* address = SDL_GL_GetProcAddress(name);
        if (!address) fail(std::string("the OpenGL context has no ") + name);
        return reinterpret_cast<Fn>(address);
    }

    void release() {
        // The renderer's GL objects go while their context is still current.
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        if (!videoStarted) return;
        videoStarted = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Only when no other part of the program still uses SDL.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ReadPixelsFn readPixels = nullptr;
    PixelStoreiFn pixelStorei = nullptr;
    std::unique_ptr<GLRenderer> renderer;
};

namespace {
int windowWidth(SDL_Window* window) {
    int width = 0;
    SDL_GetWindowSize(window, &width, nullptr);
    return width;
}

int windowHeight(SDL_Window* window) {
    int height = 0;
    SDL_GetWindowSize(window, nullptr, &height);
    return height;
}
}  // namespace

WindowBackend::WindowBackend(const WindowConfig& config)
    : settings(config),
      native(std::make_unique<Native>(settings, Application::meta().title)),
      router(installed(*this, windowWidth(native->window), windowHeight(native->window))),
      translator(router) {
    try {
        Stage& s = stage();
        s.set_frameRate(settings.frameRate);
        s.color = 0xFF000000u | (settings.background & 0xFFFFFFu);
        if (settings.fullscreen) s.set_displayState(StageDisplayState::FULL_SCREEN);
        s.displayStateHandler = [this](StageDisplayState state) {
            applyDisplayState(state != StageDisplayState::NORMAL);
        };
        Multitouch::reset();
        Multitouch::setTouchSupport(SDL_GetNumTouchDevices() > 0);
        setCursorVisible(Application::isCursorVisible());
    } catch (...) {
        Lib::uninstall(*this);
        throw;
    }
}

WindowBackend::~WindowBackend() {
    // Nothing the mixer still holds may outlive the back-end it was heard through.
    Mixer::shared().reset();
    // The stage may outlive this back-end in someone's hands; it must not call back into it.
    stage().displayStateHandler = nullptr;
    Lib::uninstall(*this);
}

Stage& WindowBackend::stage() { return Lib::stage(); }

std::string WindowBackend::title() const { return SDL_GetWindowTitle(native->window); }

void WindowBackend::pumpEvents(Stage& stage) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (controllers.deliver(event)) continue;
        const auto outcome = translator.deliver(event, stage.get_stageWidth(), stage.get_stageHeight(),
                                                static_cast<uint16_t>(SDL_GetModState()));
        if (outcome == EventTranslator::Outcome::QUIT) quit();
    }
    translator.flush();
    controllers.poll();
    audio.pump();
    Mixer::shared().deliverEvents();
}

void WindowBackend::render(const Stage& stage) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(native->window, &width, &height);
    // The renderer clears every buffer itself.
    native->renderer->render(stage, width, height);
    if (!capturePath.empty()) {
        const std::string path = std::move(capturePath);
        capturePath.clear();
        std::vector<uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        native->pixelStorei(GL_PACK_ALIGNMENT, 4);
        native->readPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        BitmapData picture(width, height, false, 0xFF000000);
        // GL rows run bottom-up; the window is opaque whatever alpha the drawing left.
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) picture.setPixel32(x, y, row[x] | 0xFF000000u);
        }
        PngWriter::write(picture, path);
    }
    SDL_GL_SwapWindow(native->window);
}

void WindowBackend::run() {
    quitRequested = false;
    FramePacer pacer(steady);
    while (!quitRequested) {
        frame(stage());
        if (quitRequested) break;
        const int wait = pacer.delayAfterFrame(stage().get_frameRate());
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
    Application::dispatchExit(0);
}

void WindowBackend::openURL(const std::string& url) {
    if (!hasScheme(url)) throw Error("WindowBackend.openURL: \"" + url + "\" is not a URL");
    if (SDL_OpenURL(url.c_str()) != 0) fail("cannot open " + url);
}

void WindowBackend::setCursorVisible(bool visible) {
    if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) fail("cannot show or hide the cursor");
}

void WindowBackend::applyDisplayState(bool fullscreen) {
    if (SDL_SetWindowFullscreen(native->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fail(fullscreen ? "cannot switch to full screen" : "cannot leave full screen");
    }
}

}  // namespace aster
