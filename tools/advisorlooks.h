// How the advisor pool's characters look in the pictures of the data set:
// each one's colour, hair, glasses and beard, and the figure drawn from a
// head, hair and body. Shared by the generators that draw the advisors, so
// that a character looks the same in the office as in the taunts.
#pragma once
#include <algorithm>
#include <cmath>

#include "tools/paint.h"

namespace advisorlooks {

using namespace paint;

// How each character of the pool looks: the colour of the light that falls
// on the figure, the hair (0 short, 1 long, 2 bun, 3 slicked back, 4 hat,
// 5 bob) and the face.
struct Look {
    RGB hue;
    int hair;
    bool glasses, beard;
};
inline const Look kLooks[10] = {
    {{215, 40, 50}, 1, false, false},   // orv
    {{40, 180, 175}, 0, true, false},   // ixm
    {{160, 80, 215}, 2, false, false},  // dwy
    {{150, 175, 50}, 4, false, false},  // ogw
    {{70, 120, 230}, 3, true, false},   // vos
    {{235, 155, 40}, 0, false, true},   // ewb
    {{50, 195, 95}, 4, false, true},    // elk
    {{220, 60, 170}, 5, false, false},  // saq
    {{245, 95, 30}, 3, false, true},    // yzo
    {{130, 205, 245}, 1, true, false},  // hux
};

inline RGB Scale(RGB c, double k) { return {c.r * k, c.g * k, c.b * k}; }
inline const RGB kBlack{0, 0, 0}, kWhite{255, 255, 255};

inline void Ellipse(Canvas& cv, double cx, double cy, double rx, double ry, RGB c, double a = 1.0)
{
    for (int y = std::max(0, int(cy - ry)); y <= std::min(cv.h - 1, int(cy + ry)); ++y) {
        double t = (y + 0.5 - cy) / ry;
        if (t * t >= 1) continue;
        double hw = rx * std::sqrt(1 - t * t);
        Rect(cv, std::round(cx - hw), y, std::round(cx + hw) - std::round(cx - hw), 1, c, a);
    }
}

inline void Ring(Canvas& cv, double cx, double cy, double r, RGB c, double t, double a = 1.0)
{
    const int n = std::max(24, int(r / 4));
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        Line(cv, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), c, t, a);
    }
}

// Where the figure stands: head centre, size, and which way the face turns
// (-1 left, 0 to the viewer, 1 right).
struct Pose {
    double cx, cy, s;
    int turn;
};

inline void Body(Canvas& cv, const Pose& p, RGB c)
{
    double s = p.s;
    Ellipse(cv, p.cx - p.turn * 10 * s, p.cy + 235 * s, 205 * s, 135 * s, c);
    Rect(cv, p.cx - p.turn * 10 * s - 205 * s, p.cy + 235 * s, 410 * s, cv.h, c);
    Rect(cv, p.cx - 25 * s, p.cy + 40 * s, 50 * s, 110 * s, c);
}

inline double HeadX(const Pose& p) { return p.cx + p.turn * 7 * p.s; }

// The head, its colour running from top at the crown to bottom at the chin.
inline void Head(Canvas& cv, const Pose& p, RGB top, RGB bottom)
{
    const double rx = 56 * p.s * (p.turn ? 0.92 : 1.0), ry = 72 * p.s, cx = HeadX(p);
    for (int y = std::max(0, int(p.cy - ry)); y <= std::min(cv.h - 1, int(p.cy + ry)); ++y) {
        double t = (y + 0.5 - p.cy) / ry;
        if (t * t >= 1) continue;
        double hw = rx * std::sqrt(1 - t * t);
        Rect(cv, std::round(cx - hw), y, std::round(cx + hw) - std::round(cx - hw), 1, Mix(top, bottom, (t + 1) / 2));
    }
    if (p.turn) // the nose in profile
        Poly(cv, {{cx + p.turn * 46 * p.s, p.cy - 10 * p.s}, {cx + p.turn * 60 * p.s, p.cy + 14 * p.s},
                  {cx + p.turn * 44 * p.s, p.cy + 20 * p.s}},
             Mix(top, bottom, 0.6));
}

inline void Hair(Canvas& cv, const Pose& p, int style, RGB c)
{
    double x = HeadX(p) - p.turn * 6 * p.s, y = p.cy, s = p.s;
    switch (style) {
    case 0: // short
        Ellipse(cv, x, y - 38 * s, 57 * s, 40 * s, c);
        break;
    case 1: // long, over the shoulders
        Ellipse(cv, x, y - 26 * s, 66 * s, 56 * s, c);
        Rect(cv, x - 66 * s, y - 26 * s, 30 * s, 130 * s, c);
        Rect(cv, x + 36 * s, y - 26 * s, 30 * s, 130 * s, c);
        break;
    case 2: // a bun on top
        Ellipse(cv, x, y - 34 * s, 60 * s, 46 * s, c);
        Disc(cv, x - p.turn * 20 * s, y - 88 * s, 26 * s, c);
        break;
    case 3: // slicked back
        Ellipse(cv, x - p.turn * 8 * s, y - 40 * s, 58 * s, 36 * s, c);
        break;
    case 4: // a hat with a brim
        Ellipse(cv, x, y - 46 * s, 96 * s, 14 * s, c);
        Poly(cv, {{x - 54 * s, y - 46 * s}, {x - 48 * s, y - 110 * s}, {x, y - 100 * s}, {x + 48 * s, y - 110 * s},
                  {x + 54 * s, y - 46 * s}},
             c);
        break;
    default: // bob
        Ellipse(cv, x, y - 18 * s, 68 * s, 62 * s, c);
        Rect(cv, x - 68 * s, y - 18 * s, 136 * s, 50 * s, c);
        break;
    }
}

inline void Silhouette(Canvas& cv, const Pose& p, int style, RGB c)
{
    Body(cv, p, c);
    Head(cv, p, c, c);
    Hair(cv, p, style, c);
}

} // namespace advisorlooks
