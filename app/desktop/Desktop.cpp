/*
 * Runs the game in a desktop window: RunPlay sets up the project, window and world, then loops
 * until the player quits or the asked number of frames is done. Each frame turns SDL events into
 * game input, steps the world, draws the HUD and ad panels into ImGui lists, renders the scene and
 * lays ImGui over it. With a frame count the time step is fixed and nothing waits for the display,
 * so the last frame can be captured as a PNG. Positions pass from window points to drawable pixels
 * on the way in, with y turned upwards.
 */
#include "app/desktop/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/Console.h"
#include "app/desktop/ControlsHelp.h"
#include "app/desktop/HudDraw.h"
#include "app/desktop/KeyNames.h"
#include "app/desktop/SceneRenderer.h"
#include "game/boot/GameBoot.h"
#if CORDON_OPENAL
#include "platform/audio/openal/OpenAlOutput.h"
#endif
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/image/ImageFile.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

namespace cordon::app {
namespace {

// The step of runs with a frame count, however long a frame really takes: 60 frames are one second
// of game time.
constexpr float kFixedFrame = 1.0f / 60.0f;
// A stall (a window drag, a breakpoint) counts as this much game time at most.
constexpr float kMaxFrame = 0.1f;

// The window, its GL context and ImGui, torn down in reverse order.
class DesktopWindow {
public:
    // Each step is guarded by its own flag or pointer, so a window whose Open stopped halfway is
    // torn down just as far as it got. The ImGui backends go before ImGui's context, and the GL
    // context before its window.
    ~DesktopWindow() {
        if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    // On failure fills `error`, returns false and leaves what was already created to the
    // destructor.
    bool Open(int width, int height, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return Fail("no display (" + std::string(SDL_GetError()) + ")", error);
        sdl_ = true;
        // A compatibility context: the scene uses the fixed-function pipeline,
        // ImGui's renderer GLSL 1.30.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // ground shadows darken each pixel once
        // The GL attributes above have to be set before this call, because the window's pixel
        // format is chosen from them.
        window_ = SDL_CreateWindow("Cordon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return Fail("cannot open a window (" + std::string(SDL_GetError()) + ")", error);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail("no OpenGL 3.0 context (" + std::string(SDL_GetError()) + ")", error);
        SDL_GL_MakeCurrent(window_, context_);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini next to the working directory
        ImGui::StyleColorsDark();
        imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        imguiGl_ = ImGui_ImplOpenGL3_Init("#version 130");
        if (!imguiSdl_ || !imguiGl_) return Fail("Dear ImGui could not start on this context", error);
        // Needs the ImGui context for `io`, and comes before the first frame so that the font is
        // in the atlas when its texture is built.
        font_ = LoadHudFont(io);
        return true;
    }

    SDL_Window* window() const { return window_; }
    ImFont* font() const { return font_; }
    void SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
    // Called every frame; the stored value keeps SDL from being asked again when nothing changed.
    void SetSwapInterval(int interval) {
        if (interval == swapInterval_) return;
        swapInterval_ = interval;
        SDL_GL_SetSwapInterval(interval);
    }

private:
    static bool Fail(std::string message, std::string& error) {
        error = std::move(message);
        return false;
    }

    bool sdl_ = false, imguiSdl_ = false, imguiGl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ImFont* font_ = nullptr;
    // Not an interval SDL uses, so the first SetSwapInterval gets through.
    int swapInterval_ = -2;
};

// What the window shows over the game besides the HUD.
struct Overlay {
    // Set by the ad presenter in RunPlay, cleared by DrawAds; while set, new presses are kept from
    // the game.
    bool adPresented = false;
    std::string adTitle;
};

// Touch fingers take the lowest free slot, as a phone numbers its touches.
class FingerSlots {
public:
    // With fingers A and B on slots 0 and 1, lifting A frees 0 and the next finger C takes it,
    // while B stays on 1. A held finger thus keeps its number until it lifts.
    int Press(SDL_FingerID finger) {
        int slot = 0;
        while (used_.count(slot)) ++slot;
        used_.insert(slot);
        slots_[finger] = slot;
        return slot;
    }
    // Gives -1 for a finger that got no slot, such as one pressed while an ImGui panel had the
    // pointer; RunPlay then ignores its moves and its lift.
    int Find(SDL_FingerID finger) const {
        auto it = slots_.find(finger);
        return it == slots_.end() ? -1 : it->second;
    }
    void Release(SDL_FingerID finger) {
        auto it = slots_.find(finger);
        if (it == slots_.end()) return;
        used_.erase(it->second);
        slots_.erase(it);
    }

private:
    std::map<SDL_FingerID, int> slots_;
    std::set<int> used_;
};

// The two differ on high-density displays: a window 1280 points wide may be 2560 pixels wide.
// SDL's mouse positions come in points, GL draws in pixels.
struct ScreenSize {
    int pixelsW = 0, pixelsH = 0;  // drawable
    int pointsW = 0, pointsH = 0;  // window
};

ScreenSize ReadScreenSize(SDL_Window* window) {
    ScreenSize s;
    SDL_GL_GetDrawableSize(window, &s.pixelsW, &s.pixelsH);
    SDL_GetWindowSize(window, &s.pointsW, &s.pointsH);
    return s;
}

// Window points (top-left origin, y down) to UI pixels (bottom-left, y up).
Vector2 ToScreenPixels(const ScreenSize& s, float x, float y) {
    // A window of zero size falls back to a scale of 1 instead of dividing by zero. With 1280 x
    // 720 points on 2560 x 1440 pixels, the point (100, 50) becomes (200, 1340).
    const float sx = s.pointsW > 0 ? static_cast<float>(s.pixelsW) / static_cast<float>(s.pointsW) : 1.0f;
    const float sy = s.pointsH > 0 ? static_cast<float>(s.pixelsH) / static_cast<float>(s.pointsH) : 1.0f;
    return {x * sx, static_cast<float>(s.pixelsH) - y * sy};
}

// Lists the modes of the first display. A refresh rate SDL reports as 0, meaning unspecified,
// becomes 60, and a mode equal to one already taken is left out. Sorting goes by width, then
// height; the order of rates within one size is not fixed.
std::vector<Resolution> DisplayResolutions() {
    std::vector<Resolution> out;
    const int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        const Resolution r{m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60};
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return out;
}

// Hands the size to each system in its own unit: pixels for the UI, the renderer and the
// application, points for the ads. Has to run again whenever either size changes.
void PushScreenSize(World& world, const ScreenSize& s) {
    world.System<ui::UiSystem>().SetScreenSize({static_cast<float>(s.pixelsW), static_cast<float>(s.pixelsH)});
    auto& render = world.System<RenderSystem>();
    render.screenWidth = s.pixelsW;
    render.screenHeight = s.pixelsH;
    world.System<ads::AdsService>().SetScreenSize(s.pointsW, s.pointsH);
    auto& app = world.System<Application>();
    // Starts from the current resolution so that only width and height are replaced and its other
    // values stay.
    Resolution r = app.CurrentResolution();
    r.width = s.pixelsW;
    r.height = s.pixelsH;
    app.SetCurrentResolution(r);
}

void DrawAds(World& world, Overlay& overlay) {
    auto& ads = world.System<ads::AdsService>();
    // The service decides whether an ad is up, so one that ended without the Close button takes
    // its panel away too.
    if (!ads.IsFullScreenAdUp()) overlay.adPresented = false;
    const ImGuiViewport* vp = ImGui::GetMainViewport();

    for (const auto& banner : ads.LiveBanners()) {
        if (!banner->IsVisible() || !banner->IsLoaded()) continue;
        const ads::AdSize size = banner->Size();
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // Centred across the window: a banner 320 wide in a window of 1280 starts 480 from the
        // left edge. The foreground list puts it above the ImGui windows.
        const float x = vp->Pos.x + (vp->Size.x - w) * 0.5f;
        const float y = banner->Position() == ads::AdPosition::Top ? vp->Pos.y : vp->Pos.y + vp->Size.y - h;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(235, 235, 235, 255));
        list->AddRect(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(120, 120, 120, 255));
        list->AddText(ImVec2(x + 6, y + 4), IM_COL32(60, 60, 60, 255), ("Test banner  " + banner->UnitId()).c_str());
    }

    if (!overlay.adPresented) return;
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::SetNextWindowBgAlpha(0.94f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##fullscreen-ad", nullptr, flags)) {
        ImGui::SetWindowFontScale(0.75f);
        ImGui::TextUnformatted(overlay.adTitle.c_str());
        ImGui::TextUnformatted("A placeholder stands in for the advert on the desktop.");
        ImGui::Spacing();
        if (ImGui::Button("Close", ImVec2(160, 48))) {
            ads.CloseFullScreenAd();
            overlay.adPresented = false;
        }
    }
    ImGui::End();
}

// A scene named in the options wins and is not compared with the list here. Then comes "Splash" if
// listed, then the first scene; an empty result means there is nothing to play, and RunPlay stops
// on it.
std::string PickScene(const PlayOptions& opt, const ProjectSettings& settings) {
    if (!opt.scene.empty()) return opt.scene;
    if (settings.HasScene("Splash")) return "Splash";
    return settings.scenes.empty() ? std::string() : settings.scenes.front();
}

// Reads the frame just drawn, so it has to run before the buffers are swapped; after a swap the
// back buffer's contents are undefined.
bool CaptureBackBuffer(int width, int height, const std::string& file) {
    // Widened before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; the file's top to bottom. The window is
    // opaque whatever blending left in the alpha channel.
    image::RgbaImage capture;
    capture.width = width;
    capture.height = height;
    std::vector<std::uint8_t>& rows = capture.pixels;
    rows.resize(pixels.size());
    // The rows are copied in reverse: with a height of 3, file row 0 comes from GL row 2, row 1
    // from row 1 and row 2 from row 0.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(height) - 1 - y) * stride),
                    stride, rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    std::string error;
    if (!image::WritePng(file, capture, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return false;
    }
    std::printf("play: wrote %s (%d x %d)\n", file.c_str(), width, height);
    return true;
}

}  // namespace

// Returns 2 when setup fails before the world exists, 1 when the scene does not load or the
// screenshot cannot be written, otherwise 0. A negative frame count means playing until the window
// closes.
int RunPlay(const PlayOptions& opt) {
    LogToStdout();
    // The capture is taken on the last counted frame, so a screenshot needs at least one.
    if (!opt.screenshot.empty() && opt.frames < 1) {
        std::fprintf(stderr, "play: --screenshot needs --frames N (N >= 1)\n");
        return 2;
    }

    const auto dataDir = DataDirectory();
    const auto started = StartProject(dataDir);
    if (!started) return 2;
    const game::BootResult& project = *started;
    const std::string scene = PickScene(opt, project.settings);
    if (scene.empty()) {
        std::fprintf(stderr, "%s: scenes: the list is empty, nothing to play\n",
                     (dataDir / "project.json").string().c_str());
        return 2;
    }

    // Declared before the renderer, the sprites and the world: locals are destroyed in reverse
    // order, so those go while the GL context still exists.
    DesktopWindow window;
    std::string error;
    if (!window.Open(opt.width, opt.height, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 2;
    }
    std::string shownScene = scene;
    window.SetTitle("Cordon - " + scene);
    SceneRenderer renderer;
    SpriteTextures sprites(dataDir / "images");
    Overlay overlay;
    ControlsHelp help;
    FingerSlots fingers;

    // Declared after the overlay, which the ad presenter below captures by reference and which
    // must therefore outlive the world.
    World world(MakeWorldConfig(project.settings));
    game::InstallSystems(world, dataDir, project.settings);
    // Chosen before the first scene loads, so what that scene reads at its start comes from this
    // folder.
    if (!opt.prefs.empty()) world.System<PrefsService>().UseFolder(opt.prefs);
    auto& app = world.System<Application>();
    app.SetUrlMode(UrlMode::Launch);
    app.SetResolutions(DisplayResolutions());
    world.System<ads::AdsService>().SetFullScreenPresenter([&overlay](const ads::FullScreenAd& ad) {
        overlay.adPresented = true;
        overlay.adTitle = std::string(ad.Format() == ads::AdFormat::Rewarded ? "Rewarded test ad" : "Interstitial test ad") +
                          "  (" + ad.UnitId() + ")";
    });
    // The player closes a full-screen ad with the panel's button, as on a phone.
    world.System<ads::AdsService>().Defaults().autoCloseSeconds.reset();
    auto& input = world.System<input::InputSystem>();
    const bool fixedFrames = opt.frames >= 0;
#if CORDON_OPENAL
    // Sound for a person at the window; fixed-frame captures stay silent.
    std::unique_ptr<OpenAlOutput> sound;
    if (!fixedFrames) {
        std::string soundError;
        // A null result is no failure: the reason is printed and the game runs on without sound.
        sound = OpenAlOutput::Open({}, soundError);
        std::printf("play: %s\n", sound ? ("sound on " + sound->DeviceName()).c_str()
                                         : ("no sound (" + soundError + ")").c_str());
    }
#endif

    ScreenSize screen = ReadScreenSize(window.window());
    // Comes before the scene is loaded, so its objects start with the real size.
    PushScreenSize(world, screen);
    if (!world.System<SceneManager>().LoadSceneNow(scene)) return 1;
    if (opt.onStart) opt.onStart(world);

    // Taken after loading, so the time spent there does not count towards the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    int exitCode = 0;
    for (int frame = 0; running && (!fixedFrames || frame < opt.frames); ++frame) {
        ImGuiIO& io = ImGui::GetIO();
        // Last frame's answer: a press on an ImGui window (the ad panel) is not the game's.
        const bool uiTakesPointer = overlay.adPresented || io.WantCaptureMouse;

        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // ImGui sees every event first, also those the game then takes; its capture flags
            // decide what is held back below.
            ImGui_ImplSDL2_ProcessEvent(&ev);
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        app.SetPaused(true);
                    else if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        app.SetPaused(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches arrive as finger events; their mouse echoes are dropped.
                    if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                    // Only presses are held back. A release goes through, so a press begun in the
                    // game still ends when the button comes up over a panel.
                    if (uiTakesPointer && ev.type == SDL_MOUSEBUTTONDOWN) break;
                    {
                        const Vector2 p = ToScreenPixels(screen, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                        input.Inject(ev.type == SDL_MOUSEBUTTONDOWN ? input::InputEvent::PointerDown(input::kMousePointerId, p)
                                                                    : input::InputEvent::PointerUp(input::kMousePointerId, p));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                    input.Inject(input::InputEvent::PointerMove(
                        input::kMousePointerId,
                        ToScreenPixels(screen, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // SDL gives finger positions as fractions of the window, from 0 to 1. They are
                    // scaled to points first, so half of 1280 is 640, and then share the mouse's
                    // conversion.
                    const Vector2 p = ToScreenPixels(screen, ev.tfinger.x * static_cast<float>(screen.pointsW),
                                                     ev.tfinger.y * static_cast<float>(screen.pointsH));
                    if (ev.type == SDL_FINGERDOWN) {
                        if (uiTakesPointer) break;
                        input.Inject(input::InputEvent::PointerDown(fingers.Press(ev.tfinger.fingerId), p));
                    } else if (const int slot = fingers.Find(ev.tfinger.fingerId); slot >= 0) {
                        if (ev.type == SDL_FINGERMOTION) {
                            input.Inject(input::InputEvent::PointerMove(slot, p));
                        } else {
                            // The slot is freed after its PointerUp is queued, so a following
                            // finger can reuse the number only once the old touch has ended.
                            input.Inject(input::InputEvent::PointerUp(slot, p));
                            fingers.Release(ev.tfinger.fingerId);
                        }
                    }
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (ev.key.repeat) break;
                    const bool down = ev.type == SDL_KEYDOWN;
                    // Tested before ImGui's claim on the keyboard, so F1 can still close the panel
                    // when ImGui has the focus.
                    if (down && ev.key.keysym.sym == SDLK_F1) help.Toggle();
                    // Key releases are not held back, otherwise a key that went down in the game
                    // would stay down.
                    if (down && io.WantCaptureKeyboard) break;
                    if (auto name = GameKeyName(ev.key.keysym.sym))
                        input.Inject(down ? input::InputEvent::KeyDown(*name) : input::InputEvent::KeyUp(*name));
                    // The focused input field edits with these; the text event carries no control keys.
                    if (down && ev.key.keysym.sym == SDLK_BACKSPACE) input.Inject(input::InputEvent::Typed("\b"));
                    if (down && (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER))
                        input.Inject(input::InputEvent::Typed("\n"));
                    break;
                }
                case SDL_TEXTINPUT:
                    if (!io.WantCaptureKeyboard) input.Inject(input::InputEvent::Typed(ev.text.text));
                    break;
                default:
                    break;
            }
        }
        // Leaves before an ImGui frame is begun, so none is left open without its Render.
        if (!running) break;

        // Compared every frame instead of waiting for a resize event, which also catches a change
        // of pixel density at an unchanged window size.
        const ScreenSize now = ReadScreenSize(window.window());
        if (now.pixelsW != screen.pixelsW || now.pixelsH != screen.pixelsH || now.pointsW != screen.pointsW ||
            now.pointsH != screen.pointsH) {
            screen = now;
            PushScreenSize(world, screen);
        }

        // Both backends prepare their part before ImGui::NewFrame; everything drawn through ImGui
        // belongs between that call and Render below.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();

        const Uint64 tick = SDL_GetPerformanceCounter();
        const float real = static_cast<float>(static_cast<double>(tick - last) / ticksPerSecond);
        last = tick;
        // Receives the measured time before it is capped. Frame 0 is left out because its time
        // runs from the end of setup, not from a previous frame.
        if (opt.onFrameTime && frame > 0) opt.onFrameTime(static_cast<double>(real));
        // A stall of 0.5 s advances the game by 0.1 s; a fixed-frame run advances by 1/60 s
        // whatever was measured.
        world.Step(fixedFrames ? kFixedFrame : std::min(real, kMaxFrame));
#if CORDON_OPENAL
        // Follows the step, so sounds started or moved in this frame are passed on at once.
        if (sound) sound->Sync(world);
#endif
        // The step may have changed the scene; the title is set only when the name differs.
        if (const std::string& active = world.System<SceneManager>().ActiveSceneName(); active != shownScene) {
            shownScene = active;
            window.SetTitle("Cordon - " + active);
        }

        // The background list lies beneath all ImGui windows, so the ad panel and the help cover
        // the HUD.
        DrawHud(world, *ImGui::GetBackgroundDrawList(), window.font(), io.DisplayFramebufferScale, sprites);
        DrawAds(world, overlay);
        if (!fixedFrames) help.Draw(world);  // captures show the game alone
        ImGui::Render();

        // Render has only closed the draw lists. The scene reaches the back buffer first and the
        // ImGui data is drawn over it, otherwise the scene would hide the HUD.
        renderer.Draw(world, screen.pixelsW, screen.pixelsH, &sprites, window.font());
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        const bool lastFrame = fixedFrames && frame + 1 == opt.frames;
        if (lastFrame && !opt.screenshot.empty() && !CaptureBackBuffer(screen.pixelsW, screen.pixelsH, opt.screenshot))
            exitCode = 1;

        // Vsync paces the window unless the game asks for a rate; fixed-frame
        // runs go as fast as they can.
        const int target = app.targetFrameRate();
        // A swap that waited for the display would add to the delay below, so vsync is off
        // whenever the game sets its own rate.
        window.SetSwapInterval(fixedFrames || target > 0 ? 0 : 1);
        SDL_GL_SwapWindow(window.window());
        if (!fixedFrames && target > 0) {
            // Time left in the frame, counted from `tick`. At a target of 30 a frame has 33.3 ms;
            // if 10 ms are spent, the delay is 23 ms, the fraction being cut off. A frame that is
            // already late does not wait.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - tick) / ticksPerSecond;
            const double wait = 1.0 / target - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        // Looked at after the swap, so the frame in which the game asks to quit is still shown.
        if (app.IsQuitRequested()) running = false;
    }
    return exitCode;
}

}  // namespace cordon::app
