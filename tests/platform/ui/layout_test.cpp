// Rectangles from anchors, screen scaling, size-changed notices, transforms
// moved by code, world-space canvases.
#include "tests/platform/ui/UiFixture.h"

#include <cmath>

namespace cordon::ui::testing {
namespace {

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndParents) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right, pivot in its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1810, 1020, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1900, 1040}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
    };
    for (const Case& c : cases) {
        GameObject* o = Element(c.what, {0, 0}, {0, 0}, nullptr, false);
        RectTransform* r = o->GetComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        const Rect got = r->ScreenRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(got.width, c.expected.width, 1e-3) << c.what;
        EXPECT_NEAR(got.height, c.expected.height, 1e-3) << c.what;
    }
    // Nested: a child stretched over the right half of a 400 x 200 panel.
    GameObject* panel = Element("Panel", {500, 500}, {400, 200});
    RectTransform* child = Element("Child", {0, 0}, {0, 0}, panel)->GetComponent<RectTransform>();
    child->anchorMin = {0.5f, 0};
    child->anchorMax = {1, 1};
    child->pivot = {0.5f, 0.5f};
    EXPECT_EQ(child->ScreenRect(), (Rect{500, 400, 200, 200}));
}

TEST_F(LayoutTest, SmallerScreenScalesTheCanvas) {
    RectTransform* r = Element("Box", {0, 0}, {100, 100})->GetComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    ui.SetScreenSize({960, 540});
    EXPECT_EQ(r->ScreenRect(), (Rect{455, 245, 50, 50}));
    // A wider screen: width ratio 2, height ratio 1, matched half way.
    ui.SetScreenSize({3840, 1080});
    const float s = std::sqrt(2.0f);
    EXPECT_NEAR(canvas->ScaleFactor(ui.ScreenSize()), s, 1e-5);
    EXPECT_NEAR(r->ScreenRect().width, 100 * s, 1e-3);
    EXPECT_NEAR(r->ScreenRect().center().x, 1920, 1e-3);
}

// Expand keeps the whole reference layout on every screen shape: the smaller
// ratio wins, so an element at the reference edge stays on the screen; Shrink
// fills the screen with the larger one.
TEST_F(LayoutTest, ExpandKeepsTheReferenceLayoutWholeOnAnyScreenShape) {
    RectTransform* r = Element("Corner", {0, 0}, {100, 100})->GetComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->anchoredPosition = {910, 490};  // at the reference resolution's top-right corner
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    struct Case {
        Vector2 screen;
        float scale;
    };
    for (const Case& c :
         {Case{{1024, 768}, 1024.0f / 1920}, Case{{2560, 1080}, 1}, Case{{1280, 720}, 1280.0f / 1920}}) {
        ui.SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-5);
        const Rect box = r->ScreenRect();
        EXPECT_LE(box.x + box.width, c.screen.x + 1e-3f) << c.screen.x;
        EXPECT_LE(box.y + box.height, c.screen.y + 1e-3f) << c.screen.x;
    }
    canvas->screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_NEAR(canvas->ScaleFactor({1024, 768}), 768.0f / 1080, 1e-5);
}

TEST_F(LayoutTest, SizeChangedFiresOnlyOnARealChange) {
    GameObject* panel = Element("Panel", {500, 500}, {400, 200});
    RectTransform* pr = panel->GetComponent<RectTransform>();
    RectTransform* stretched = Element("Fill", {0, 0}, {0, 0}, panel)->GetComponent<RectTransform>();
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 1};
    std::vector<Vector2> panelSizes, fillSizes;
    pr->onSizeChanged.Add([&](Vector2 s) { panelSizes.push_back(s); });
    stretched->onSizeChanged.Add([&](Vector2 s) { fillSizes.push_back(s); });
    world.Step(0.02f);
    pr->anchoredPosition = {600, 600};  // moving is no resize
    world.Step(0.02f);
    EXPECT_TRUE(panelSizes.empty());
    pr->sizeDelta = {400, 200};  // the same size again
    world.Step(0.02f);
    EXPECT_TRUE(panelSizes.empty());
    pr->sizeDelta = {300, 200};
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(panelSizes, (std::vector<Vector2>{{300, 200}}));
    EXPECT_EQ(fillSizes, (std::vector<Vector2>{{300, 200}}));  // the child follows its parent

    RectTransform* canvasRect = canvasObject->GetComponent<RectTransform>();
    std::vector<Vector2> canvasSizes;
    canvasRect->onSizeChanged.Add([&](Vector2 s) { canvasSizes.push_back(s); });
    ui.SetScreenSize({1920, 1080});  // unchanged
    EXPECT_TRUE(canvasSizes.empty());
    ui.SetScreenSize({960, 540});  // same canvas size at scale 0.5: not a change of the rect
    EXPECT_TRUE(canvasSizes.empty());
    canvas->matchWidthOrHeight = 0;
    ui.SetScreenSize({960, 1080});
    EXPECT_EQ(canvasSizes, (std::vector<Vector2>{{1920, 2160}}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheRectangle) {
    RectTransform* r = Element("Icon", {100, 100}, {20, 20})->GetComponent<RectTransform>();
    world.Step(0.02f);
    EXPECT_EQ(r->transform().position(), Vector3(100, 100, 0));  // world position is in screen pixels
    r->transform().SetPosition({700, 300, 0});                   // a tween flying the icon
    EXPECT_EQ(r->ScreenRect().center(), Vector2(700, 300));
    EXPECT_EQ(r->anchoredPosition, Vector2(700, 300));
    r->anchoredPosition = {50, 60};
    world.Step(0.02f);
    EXPECT_EQ(r->transform().position(), Vector3(50, 60, 0));
}

// A bar that starts hidden under an object without a rectangle (an
// activist's meter) is placed by the frame's passes once it is shown, and
// follows its parent from then on, also while hidden parts stay skipped.
TEST_F(LayoutTest, ElementShownLaterUnderAPlainObjectIsLaidOutByTheFramePasses) {
    GameObject* holder = world.CreateObject("Meter");  // no rectangle of its own
    GameObject* bar = world.CreateObject("Bar", &holder->transform());
    bar->SetActive(false);
    bar->AddComponent<RectTransform>()->sizeDelta = {120, 30};
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* value = world.CreateObject("Value", &bar->transform());
    RectTransform* v = value->AddComponent<RectTransform>();
    v->anchorMin = v->anchorMax = {1, 1};
    world.Step(0.02f);
    bar->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(value->transform().localPosition(), Vector3(60, 15, 0));
    bar->GetComponent<RectTransform>()->sizeDelta = {200, 40};
    world.Step(0.02f);
    EXPECT_EQ(value->transform().localPosition(), Vector3(100, 20, 0));
}

TEST_F(LayoutTest, WorldSpaceCanvasTurnsWithItsTransform) {
    GameObject* bar = world.CreateObject("Bar");
    RectTransform* r = bar->AddComponent<RectTransform>();
    Canvas* c = bar->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    r->sizeDelta = {2, 1};
    bar->transform().SetPosition({10, 0, 0});
    bar->transform().SetRotation(math::Euler(0, 90, 0));
    const auto corners = r->WorldCorners();
    // Turned a quarter about Y: the bar's local X runs along world -Z.
    EXPECT_NEAR(corners[0].x, 10, 1e-4);
    EXPECT_NEAR(corners[0].z, 1, 1e-4);
    EXPECT_NEAR(corners[3].z, -1, 1e-4);
    EXPECT_NEAR(corners[1].y, 0.5f, 1e-4);
    EXPECT_EQ(bar->transform().position(), Vector3(10, 0, 0));  // not pinned to the screen
}

}  // namespace
}  // namespace cordon::ui::testing
