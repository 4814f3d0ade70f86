#pragma once
// A driver's route through the city: a grid over the map where a cell is
// open when nothing solid stands within the vehicle's clearance of it (the
// ground excepted), and the shortest way over open cells, kept to the middle
// of the street. Read off the scene's colliders once, the way a player reads
// the map; moving things to keep clear of (people, fires, barricades) are
// given to each plan.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace cordon::test {

class CityRoute {
public:
    // A circle the vehicle's middle must not enter, and a band round it as
    // wide again that it avoids where it can.
    struct Keep {
        Vector3 at;
        float radius;
    };

    // Something solid that stays where it is: no body moves it, and it is not
    // the ground everything stands on.
    static bool Unmoving(const Collider& col) {
        return !col.attachedRigidbody() && col.gameObject().name() != "Ground";
    }

    // Reads the solid, unmoving colliders of `world` within `half` metres of
    // the origin on cells of `cell` metres. A cell is shut when something
    // stands within `tight` of it, and costly when within `clearance`.
    void Build(World& world, float half = 110, float cell = 2, float clearance = 2.2f, float tight = 1.2f) {
        half_ = half;
        cell_ = cell;
        n_ = static_cast<int>(2 * half / cell);
        solid_.assign(static_cast<size_t>(n_ * n_), 0);
        tight_.assign(solid_.size(), 0);
        auto blocked = [&](Vector3 c, float r) {
            for (Collider* col : OverlapSphere(world, {c.x, 1.0f, c.z}, r, false))
                if (Unmoving(*col)) return true;
            return false;
        };
        for (int j = 0; j < n_; ++j)
            for (int i = 0; i < n_; ++i) {
                const Vector3 c = Centre(i, j);
                if (!blocked(c, clearance)) continue;
                tight_[Index(i, j)] = 1;
                solid_[Index(i, j)] = blocked(c, tight);
            }
        // Steps from the nearest solid cell, so the plan can prefer the middle.
        room_.assign(solid_.size(), 1000);
        std::queue<int> open;
        for (int k = 0; k < n_ * n_; ++k)
            if (tight_[static_cast<size_t>(k)]) {
                room_[static_cast<size_t>(k)] = 0;
                open.push(k);
            }
        while (!open.empty()) {
            const int k = open.front();
            open.pop();
            const int i = k % n_, j = k / n_;
            for (auto [di, dj] : kSteps4) {
                const int a = i + di, b = j + dj;
                if (!Inside(a, b) || room_[Index(a, b)] <= room_[static_cast<size_t>(k)] + 1) continue;
                room_[Index(a, b)] = room_[static_cast<size_t>(k)] + 1;
                open.push(static_cast<int>(Index(a, b)));
            }
        }
    }

    // The way from `from`, as cell centres, to the cheapest reachable open
    // cell that `good` accepts (`accepted` says whether there was one), or
    // else to the reachable cell nearest `to`. Cells within a keep-clear
    // circle are closed, and so is the solid, except right round the start
    // (the vehicle may stand by a kerb or a person).
    std::vector<Vector3> Plan(Vector3 from, Vector3 to, const std::vector<Keep>& keep = {},
                              const std::function<bool(Vector3)>& good = {}, bool* accepted = nullptr) const {
        std::vector<uint8_t> closed = solid_;
        std::vector<float> extra(solid_.size(), 0);
        for (const Keep& k : keep) {
            const int r = static_cast<int>(std::ceil(2 * k.radius / cell_));
            auto [ci, cj] = CellOf(k.at);
            for (int j = cj - r; j <= cj + r; ++j)
                for (int i = ci - r; i <= ci + r; ++i) {
                    if (!Inside(i, j)) continue;
                    const float d = math::Magnitude(Flat(Centre(i, j) - k.at));
                    if (d <= k.radius)
                        closed[Index(i, j)] = 1;
                    else if (d <= 2 * k.radius)
                        extra[Index(i, j)] += 3;
                }
        }
        for (size_t k = 0; k < extra.size(); ++k)
            if (tight_[k]) extra[k] += 12;
        auto [si, sj] = CellOf(from);
        if (!Inside(si, sj)) return {};
        for (int j = sj - 1; j <= sj + 1; ++j)
            for (int i = si - 1; i <= si + 1; ++i)
                if (Inside(i, j)) closed[Index(i, j)] = 0;
        // Every reachable cell is costed; the way ends at the one nearest `to`.
        const int start = static_cast<int>(Index(si, sj));
        std::vector<float> cost(closed.size(), 1e30f);
        std::vector<int> came(closed.size(), -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        cost[static_cast<size_t>(start)] = 0;
        open.push({0, start});
        int goal = start, good_cell = -1;
        float goalD = math::Magnitude(Flat(Centre(si, sj) - to));
        while (!open.empty()) {
            auto [c0, k] = open.top();
            open.pop();
            if (c0 > cost[static_cast<size_t>(k)]) continue;
            const int i = k % n_, j = k / n_;
            if (good_cell < 0 && good && good(Centre(i, j))) good_cell = k;  // cells leave cheapest first
            const float d = math::Magnitude(Flat(Centre(i, j) - to));
            if (d < goalD) {
                goalD = d;
                goal = k;
            }
            for (auto [di, dj] : kSteps8) {
                const int a = i + di, b = j + dj;
                if (!Inside(a, b) || closed[Index(a, b)]) continue;
                if (di && dj && (closed[Index(i + di, j)] || closed[Index(i, j + dj)])) continue;
                const float len = (di && dj) ? 1.4142f : 1.0f;
                const size_t ab = Index(a, b);
                const float c = c0 + len * (1 + 6.0f / static_cast<float>(std::max(room_[ab], 1)) + extra[ab]);
                if (c >= cost[ab]) continue;
                cost[ab] = c;
                came[ab] = k;
                open.push({c, static_cast<int>(ab)});
            }
        }
        if (good_cell >= 0) goal = good_cell;
        if (accepted) *accepted = good_cell >= 0;
        std::vector<Vector3> way;
        for (int k = goal; k >= 0; k = came[static_cast<size_t>(k)]) way.push_back(Centre(k % n_, k / n_));
        std::reverse(way.begin(), way.end());
        return way;
    }

    // The point of `way` to steer for from `at`: the first one at least
    // `ahead` metres off past the way's point nearest `at`.
    static Vector3 Carrot(const std::vector<Vector3>& way, Vector3 at, float ahead) {
        if (way.empty()) return at;
        size_t nearest = 0;
        for (size_t k = 1; k < way.size(); ++k)
            if (math::Magnitude(Flat(way[k] - at)) < math::Magnitude(Flat(way[nearest] - at))) nearest = k;
        for (size_t k = nearest; k < way.size(); ++k)
            if (math::Magnitude(Flat(way[k] - at)) >= ahead) return way[k];
        return way.back();
    }

    // The map as text, '#' for shut cells and '+' for tight ones: for looking
    // at when a route fails.
    std::string Picture() const {
        std::string s;
        for (int j = n_ - 1; j >= 0; --j) {
            for (int i = 0; i < n_; ++i) s += solid_[Index(i, j)] ? '#' : tight_[Index(i, j)] ? '+' : '.';
            s += '\n';
        }
        return s;
    }

private:
    static constexpr std::pair<int, int> kSteps4[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static constexpr std::pair<int, int> kSteps8[8] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                       {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < n_ && j < n_; }
    size_t Index(int i, int j) const { return static_cast<size_t>(j * n_ + i); }
    Vector3 Centre(int i, int j) const {
        return {-half_ + (static_cast<float>(i) + 0.5f) * cell_, 0, -half_ + (static_cast<float>(j) + 0.5f) * cell_};
    }
    std::pair<int, int> CellOf(Vector3 p) const {
        return {static_cast<int>(std::floor((p.x + half_) / cell_)),
                static_cast<int>(std::floor((p.z + half_) / cell_))};
    }
    float half_ = 110, cell_ = 2;
    int n_ = 0;
    std::vector<uint8_t> solid_, tight_;
    std::vector<int> room_;
};

}  // namespace cordon::test
