/*
 * Runs the game in an SDL window with OpenGL and ImGui, from checking the options to the exit
 * code. RunPlay opens the window, starts the world with PrepareWorld as its preparation step, and
 * hands both to PlayLoop, which repeats four phases: events, game step, drawing, presenting. The
 * Overlay links the advert service to the drawing: the presenter callback fills it, DrawAds shows
 * and clears it, and the event phase reads it to hold the pointer back from the game. A run is
 * either live, timed by the clock, or of a fixed number of frames, each with the same time step.
 */
#include "app/desktop/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/Console.h"
#include "app/Narrator.h"
#include "app/desktop/ControlsHelp.h"
#include "app/desktop/DesktopTexts.h"
#include "app/desktop/HudDraw.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/WindowInput.h"
#include "app/desktop/WindowScript.h"
#include "game/boot/GameBoot.h"
#if CORDON_OPENAL
#include "platform/audio/openal/OpenAlOutput.h"
#endif
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/image/ImageFile.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

namespace cordon::app {
namespace {

// The step of a fixed-frame run, however long a frame really takes: 60 frames pass one second of
// time to the world.
constexpr float kFixedFrame = 1.0f / 60.0f;
// A stall (a window drag, a breakpoint) counts as this much game time at most.
constexpr float kMaxFrame = 0.1f;

// The window, its GL context and ImGui, torn down in reverse order.
class DesktopWindow {
public:
    // Each part is undone only if Open got that far, so a window whose Open failed halfway can
    // simply be destroyed. The ImGui backends go before the ImGui context they belong to, and the
    // GL context before its window.
    ~DesktopWindow() {
        if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    bool Open(int width, int height, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
            return Fail("no display (" + std::string(SDL_GetError()) + ")", error);
        // Set only after SDL_Init succeeded; from here the destructor calls SDL_Quit even if a
        // later step fails.
        sdl_ = true;
        // A compatibility context: the scene uses the fixed-function pipeline,
        // ImGui's renderer GLSL 1.30.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        // SDL reads these attributes when it creates the window and the context, so they must all
        // be set before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // ground shadows darken each pixel once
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
        font_ = LoadHudFont(io, StringTableTexts(DataDirectory() / "l10n"));
        return true;
    }

    SDL_Window* window() const { return window_; }
    ImFont* font() const { return font_; }
    void SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
    void SetSwapInterval(int interval) {
        // PlayLoop calls this every frame; the driver is asked only when the value changes.
        if (interval == swapInterval_) return;
        swapInterval_ = interval;
        SDL_GL_SetSwapInterval(interval);
    }

private:
    // Returns false so that Open can store the message and leave in one statement.
    static bool Fail(std::string message, std::string& error) {
        error = std::move(message);
        return false;
    }

    bool sdl_ = false, imguiSdl_ = false, imguiGl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ImFont* font_ = nullptr;
    // A value the loop does not ask for (it passes 0 or 1), so the first call always reaches SDL.
    int swapInterval_ = -2;
};

// What the window shows over the game besides the HUD.
struct Overlay {
    bool adPresented = false;
    bool rewarded = false;
    std::string unitId;
};

std::vector<Resolution> DisplayResolutions() {
    std::vector<Resolution> out;
    // SDL answers with a negative number on failure; the loop then does not run and the list stays
    // empty.
    const int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        // SDL gives a refresh rate of 0 when it does not know it; such a mode is listed as 60.
        const Resolution r{m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60};
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    // By width, then height: 1280 x 720, 1280 x 1024, 1920 x 1080.
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return out;
}

// The UI, the renderer and the resolution are given pixels, the adverts points. On a high-density
// display the two differ, for example 2560 pixels across for 1280 points, so they must not be
// swapped.
void PushScreenSize(World& world, const ScreenSize& s) {
    world.System<ui::UiSystem>().SetScreenSize({static_cast<float>(s.pixelsW), static_cast<float>(s.pixelsH)});
    auto& render = world.System<RenderSystem>();
    render.screenWidth = s.pixelsW;
    render.screenHeight = s.pixelsH;
    world.System<ads::AdsService>().SetScreenSize(s.pointsW, s.pointsH);
    auto& app = world.System<Application>();
    // Starts from the current value so that only the size changes and the refresh rate is kept.
    Resolution r = app.CurrentResolution();
    r.width = s.pixelsW;
    r.height = s.pixelsH;
    app.SetCurrentResolution(r);
}

void DrawAds(World& world, Overlay& overlay) {
    auto& ads = world.System<ads::AdsService>();
    // An advert can also end without the panel's button; asking the service first keeps the panel
    // from staying up after it.
    if (!ads.IsFullScreenAdUp()) overlay.adPresented = false;
    const ImGuiViewport* vp = ImGui::GetMainViewport();

    for (const auto& banner : ads.LiveBanners()) {
        if (!banner->IsVisible() || !banner->IsLoaded()) continue;
        const ads::AdSize size = banner->Size();
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // Centred across: a banner 320 wide in a viewport 1280 wide starts 480 from its left edge.
        const float x = vp->Pos.x + (vp->Size.x - w) * 0.5f;
        const float y = banner->Position() == ads::AdPosition::Top ? vp->Pos.y : vp->Pos.y + vp->Size.y - h;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(235, 235, 235, 255));
        list->AddRect(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(120, 120, 120, 255));
        list->AddText(ImVec2(x + 6, y + 4), IM_COL32(60, 60, 60, 255),
                      (DesktopText(world, "Test banner") + "  " + banner->UnitId()).c_str());
    }

    // Banners are drawn above this line, so they show with or without a full-screen advert.
    if (!overlay.adPresented) return;
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::SetNextWindowBgAlpha(0.94f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##fullscreen-ad", nullptr, flags)) {
        ImGui::SetWindowFontScale(0.75f);
        const std::string title =
            DesktopText(world, overlay.rewarded ? "Rewarded test advert" : "Interstitial test advert") + "  (" +
            overlay.unitId + ")";
        ImGui::TextUnformatted(title.c_str());
        ImGui::TextUnformatted(DesktopText(world, "A placeholder stands in for the advert on the desktop.").c_str());
        ImGui::Spacing();
        if (ImGui::Button((DesktopText(world, "Close") + "##close-ad").c_str(), ImVec2(160, 48))) {
            // Both are needed: the service learns that the advert is over, and the panel is not
            // drawn again next frame.
            ads.CloseFullScreenAd();
            overlay.adPresented = false;
        }
    }
    ImGui::End();
}

// Reads the back buffer, so it must be called after drawing and before the swap, which leaves that
// buffer's content undefined. Returns false only when the file cannot be written.
bool CaptureBackBuffer(int width, int height, const std::string& file) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows without padding, as the stride below assumes.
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
    const size_t stride = static_cast<size_t>(width) * 4;
    // With a height of 720, row 0 of the file comes from GL row 719 and row 719 from GL row 0.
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

// One window run: the loop's phases, each a member, over the state they share.
class PlayLoop {
public:
    PlayLoop(const PlayOptions& opt, DesktopWindow& window, Run& run, Overlay& overlay, WindowScript* script)
        : opt_(opt),
          window_(window),
          world_(*run.world),
          overlay_(overlay),
          script_(script),
          sprites_(run.dataDir / "images"),
          input_(world_, help_),
          shownScene_(run.scene),
          fixedFrames_(opt.frames >= 0),
          ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())) {
        screen_ = ReadScreenSize(window.window());
        window.SetTitle("Cordon - " + shownScene_);
        // The first frame's time is measured from here. Opening the sound below falls into it, but
        // kMaxFrame limits what the game sees of that.
        last_ = SDL_GetPerformanceCounter();
#if CORDON_OPENAL
        // Sound for a person at the window; fixed-frame captures stay silent.
        if (!fixedFrames_) {
            std::string soundError;
            sound_ = OpenAlOutput::Open({}, soundError);
            std::printf("play: %s\n", sound_ ? ("sound on " + sound_->DeviceName()).c_str()
                                             : ("no sound (" + soundError + ")").c_str());
        }
#endif
    }

    // A negative frame count runs until a phase returns false, and a count of 0 draws nothing.
    // With 3 frames, index 2 is the one Present treats as last. A failed capture does not stop the
    // loop; it only turns the exit code into 1.
    int Run() {
        for (int frame = 0; !fixedFrames_ || frame < opt_.frames; ++frame) {
            if (!Events()) break;
            Frame(frame);
            Draw();
            if (!Present(fixedFrames_ && frame + 1 == opt_.frames)) break;
        }
        return exitCode_;
    }

private:
    // Phase 1: the window's events (and the script's, fed into the same
    // queue) become the game's input. False once the window closes.
    bool Events() {
        // The files named here are written in Present, once this frame has been drawn.
        if (script_) captures_ = script_->Feed(world_.time().unscaledTime());
        // Last frame's answer: a press on an ImGui window (the ad panel) is not the game's.
        const bool uiTakesPointer = overlay_.adPresented || ImGui::GetIO().WantCaptureMouse;
        if (!input_.Poll(screen_, uiTakesPointer)) return false;
        // Sizes are compared every frame, and the world is told only when they differ.
        if (const ScreenSize now = ReadScreenSize(window_.window()); !(now == screen_)) {
            screen_ = now;
            PushScreenSize(world_, screen_);
        }
        return true;
    }

    // Phase 2: a new ImGui frame and one step of the game.
    void Frame(int frame) {
        // The backends come first: the SDL one sets the display size and frame time that
        // ImGui::NewFrame uses.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        tick_ = SDL_GetPerformanceCounter();
        const float real = static_cast<float>(static_cast<double>(tick_ - last_) / ticksPerSecond_);
        last_ = tick_;
        // Frame 0 is left out because its time runs from the constructor, not from a frame before
        // it. The callback gets the real time, without the limit below.
        if (opt_.onFrameTime && frame > 0) opt_.onFrameTime(static_cast<double>(real));
        // A stall of 0.5 s moves a live game on by 0.1 s; a fixed-frame run ignores the clock
        // altogether.
        const float dt = fixedFrames_ ? kFixedFrame : std::min(real, kMaxFrame);
        world_.Step(dt);
        if (opt_.narrate) narrator_.Watch(world_);
#if CORDON_OPENAL
        if (sound_) sound_->Sync(world_);
#endif
        if (const std::string& active = world_.System<SceneManager>().ActiveSceneName(); active != shownScene_) {
            shownScene_ = active;
            window_.SetTitle("Cordon - " + active);
        }
    }

    // Phase 3: the HUD and the overlays into ImGui's lists, then the scene
    // and those lists into the back buffer.
    void Draw() {
        ImGuiIO& io = ImGui::GetIO();
        // The background list lies behind every ImGui window, so the advert panel and the help
        // cover the HUD.
        DrawHud(world_, *ImGui::GetBackgroundDrawList(), window_.font(), io.DisplayFramebufferScale, sprites_);
        DrawAds(world_, overlay_);
        if (!fixedFrames_) help_.Draw(world_);  // captures show the game alone
        // Ends the ImGui frame and makes GetDrawData valid, so nothing may be added to its lists
        // after this.
        ImGui::Render();
        renderer_.Draw(world_, screen_.pixelsW, screen_.pixelsH, &sprites_, window_.font());
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    // Phase 4: captures, the swap and the pacing. False once the game quits.
    bool Present(bool lastFrame) {
        // Captures come before the swap because they read the back buffer.
        for (const std::string& file : captures_)
            if (!CaptureBackBuffer(screen_.pixelsW, screen_.pixelsH, file)) exitCode_ = 1;
        captures_.clear();
        if (lastFrame && !opt_.screenshot.empty() &&
            !CaptureBackBuffer(screen_.pixelsW, screen_.pixelsH, opt_.screenshot))
            exitCode_ = 1;
        // Vsync paces the window unless the game asks for a rate; fixed-frame
        // runs go as fast as they can.
        auto& app = world_.System<Application>();
        const int target = app.targetFrameRate();
        // With a target rate the wait below does the pacing; leaving vsync on as well would make
        // the frame wait twice.
        window_.SetSwapInterval(fixedFrames_ || target > 0 ? 0 : 1);
        SDL_GL_SwapWindow(window_.window());
        if (!fixedFrames_ && target > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - tick_) / ticksPerSecond_;
            // For a target of 30 and 0.010 s spent, 0.0233 s are left and the delay is 23 ms, the
            // fraction being cut off. A frame that took too long leaves a negative rest and is not
            // delayed.
            const double wait = 1.0 / target - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        return !app.IsQuitRequested();
    }

    const PlayOptions& opt_;
    DesktopWindow& window_;
    World& world_;
    Overlay& overlay_;
    WindowScript* script_;
    SceneRenderer renderer_;
    SpriteTextures sprites_;
    ControlsHelp help_;
    // Members are initialised in the order they are declared, so world_ and help_, which this one
    // is built from, must stay above it.
    WindowInput input_;
    std::string shownScene_;
    const bool fixedFrames_;
    const double ticksPerSecond_;
    ScreenSize screen_;
    Uint64 last_ = 0, tick_ = 0;
    std::vector<std::string> captures_;
    Narrator narrator_;
    int exitCode_ = 0;
#if CORDON_OPENAL
    std::unique_ptr<OpenAlOutput> sound_;
#endif
};

// Before the first scene loads: the window's size and modes, and the advert
// panel in place of the phone's full-screen advert.
void PrepareWorld(World& world, SDL_Window* window, Overlay& overlay) {
    auto& app = world.System<Application>();
    app.SetUrlMode(UrlMode::Launch);
    app.SetResolutions(DisplayResolutions());
    // The callback only notes what to show; the panel appears when DrawAds next runs.
    world.System<ads::AdsService>().SetFullScreenPresenter([&overlay](const ads::FullScreenAd& ad) {
        overlay.adPresented = true;
        overlay.rewarded = ad.Format() == ads::AdFormat::Rewarded;
        overlay.unitId = ad.UnitId();
    });
    // The player closes a full-screen ad with the panel's button, as on a phone.
    world.System<ads::AdsService>().Defaults().autoCloseSeconds.reset();
    PushScreenSize(world, ReadScreenSize(window));
}

}  // namespace

int RunPlay(const PlayOptions& opt) {
    LogToStdout();
    // The screenshot is taken on the last frame of a fixed-frame run, so without at least one such
    // frame it would never be written.
    if (!opt.screenshot.empty() && opt.frames < 1) {
        std::fprintf(stderr, "play: --screenshot needs --frames N (N >= 1)\n");
        return 2;
    }
    std::optional<WindowScript> script;
    if (!opt.input.empty()) {
        std::vector<WindowScriptEntry> entries;
        std::vector<std::string> errors;
        if (!LoadWindowScript(opt.input, entries, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        script.emplace(std::move(entries));
    }
    // The window first: the world takes its size before the first scene loads.
    DesktopWindow window;
    std::string error;
    if (!window.Open(opt.width, opt.height, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 2;
    }
    Overlay overlay;
    int exitCode = 0;
    // When no run comes back, exitCode holds what StartRun put there; otherwise the loop's own
    // code is returned.
    const auto run = StartRun({.scene = opt.scene,
                               .prefs = opt.prefs,
                               .prepare = [&](World& w) { PrepareWorld(w, window.window(), overlay); }},
                              exitCode);
    if (!run) return exitCode;
    if (opt.onStart) opt.onStart(*run->world);
    // Declared last, so it is destroyed first, while the world, the overlay, the script and the
    // window's GL context it works with still exist.
    PlayLoop loop(opt, window, *run, overlay, script ? &*script : nullptr);
    return loop.Run();
}

}  // namespace cordon::app
