// Procedural icons: every picture the screens need, composed of rounded boxes, ellipses,
// rings, triangles, stars and hearts in a unit square (y up). Colours are the icons' own,
// multiplied by the image's colour.
#include <cmath>
#include <string>

#include "render/UiPainter.h"

namespace zs::render {
namespace {
// Turns an icon name or a flag description into a list of coloured quads appended to a UiBatch,
// and draws nothing itself. DrawIcon fits a square into the target rect, wraps it in a Pen and
// picks the picture by name; the Pen maps unit coordinates to the batch's and applies the tint.
// DrawFlag skips the Pen, because a flag field is wider than tall, and scales its shapes by width
// and height separately. Within a picture the order of calls matters: later shapes lie over
// earlier ones, so shadows and backs come first. Letters go through the caller's text callback
// instead of the batch.
constexpr float kDeg = 0.0174532925f;

// Brush for one icon. ox and oy are the batch position of the unit square's lowest x and y, and s
// is its side, so one scale serves both axes and circles stay round. It holds the batch by
// reference and is filled by position in DrawIcon, so the field order matters. Angles are given in
// degrees and turn counter-clockwise.
struct Pen {
    UiBatch& b;
    float ox, oy, s;
    Color tint;
    // Multiplies channel by channel, so a white tint keeps the icon's own colours and a tint with
    // alpha 0.5 halves the opacity, on top of the shape's own alpha.
    Color C(unsigned hex, float a = 1.0f) const {
        const Color c = Color::Hex(hex, a);
        return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    }
    // Pictures give centres, the batch takes a corner and a size. With ox = oy = 0 and s = 100,
    // centre (0.5, 0.5) and size 0.2 by 0.4 become (40, 30, 20, 40).
    Vec4 R(float cx, float cy, float w, float h) const { return Vec4(ox + (cx - w * 0.5f) * s, oy + (cy - h * 0.5f) * s, w * s, h * s); }
    // The radius is a length in the unit square, so it scales with the icon. Width and height are
    // those before the turn.
    void Box(float cx, float cy, float w, float h, unsigned col, float radius = 0, float rotDeg = 0, float a = 1) {
        b.Add(UiKind::RoundRect, R(cx, cy, w, h), C(col, a), radius * s, rotDeg * kDeg);
    }
    // Takes full width and height, not radii; Circle doubles its radius for that reason.
    void Oval(float cx, float cy, float w, float h, unsigned col, float a = 1, float rotDeg = 0) {
        b.Add(UiKind::Ellipse, R(cx, cy, w, h), C(col, a), 0, rotDeg * kDeg);
    }
    void Circle(float cx, float cy, float r, unsigned col, float a = 1) { Oval(cx, cy, 2 * r, 2 * r, col, a); }
    // r is the outer radius, since the quad is 2r wide. fill is the share of a full turn that is
    // drawn: the sweep starts at the top, moved by rotDeg, and runs clockwise. For example, fill
    // 0.5 with -90 starts at the right and leaves the lower half.
    void Ring(float cx, float cy, float r, float th, unsigned col, float fill = 1, float rotDeg = 0) {
        UiQuad& q = b.Add(UiKind::Ring, R(cx, cy, 2 * r, 2 * r), C(col), 0, rotDeg * kDeg, th * s);
        // A whole ring keeps the values Add gave it; only a partial one is switched to the sweep,
        // with the same slots DrawFlag uses for a pie.
        if (fill < 1) {
            q.p0[2] = 3;
            q.p0[3] = fill;
        }
    }
    // Points up when not turned, so 180 points down, 90 left and -90 right. w is the base and h
    // the height before the turn, so at 90 degrees they trade axes on screen.
    void Tri(float cx, float cy, float w, float h, unsigned col, float rotDeg = 0) {
        b.Add(UiKind::Triangle, R(cx, cy, w, h), C(col), 0, rotDeg * kDeg);
    }
    // inner goes in the argument where Ring passes its thickness, but it is a ratio and must not
    // be multiplied by s.
    void Star(float cx, float cy, float r, unsigned col, float inner = 0.45f, float rotDeg = 0) {
        b.Add(UiKind::Star, R(cx, cy, 2 * r, 2 * r), C(col), 0, rotDeg * kDeg, inner);
    }
    void Heart(float cx, float cy, float size, unsigned col) { b.Add(UiKind::Heart, R(cx, cy, size, size), C(col)); }
    // A bar from (x0, y0) to (x1, y1) of the given thickness.
    void Line(float x0, float y0, float x1, float y1, float th, unsigned col) {
        // The box is longer than the segment by th, and its corner radius is th / 2, so the round
        // caps are centred on the two end points and joined lines meet without a notch. From (0.4,
        // 0.3) to (0.84, 0.74) with th 0.14, the length is about 0.62, the box about 0.76, the
        // angle 45 degrees. Equal end points give a round dot.
        const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
        // Box expects degrees, so the radians from atan2 are divided by kDeg here and multiplied
        // back there.
        Box((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, len + th, th, col, th * 0.5f, std::atan2(dy, dx) / kDeg);
    }
};

void Coin(Pen& p) {
    // The darker disc sits 0.03 lower than the face, so only a thin crescent shows below it as the
    // coin's edge.
    p.Circle(0.5f, 0.47f, 0.44f, 0xc98a00);
    p.Circle(0.5f, 0.5f, 0.44f, 0xf5b700);
    p.Circle(0.5f, 0.5f, 0.33f, 0xffd84a);
    p.Ring(0.5f, 0.5f, 0.33f, 0.04f, 0xe0a000);
    p.Box(0.5f, 0.5f, 0.1f, 0.36f, 0xfff1a8, 0.05f);
}

void Key(Pen& p) {
    p.Ring(0.3f, 0.62f, 0.2f, 0.1f, 0x1e88c7);
    p.Line(0.42f, 0.5f, 0.86f, 0.18f, 0.1f, 0x29b6f6);
    // The teeth start on the shaft's centre line (at x = 0.72 its y is about 0.28) and run at
    // nearly a right angle to it. Moving the shaft means moving both teeth.
    p.Line(0.72f, 0.28f, 0.8f, 0.38f, 0.08f, 0x29b6f6);
    p.Line(0.62f, 0.35f, 0.7f, 0.45f, 0.08f, 0x29b6f6);
    p.Ring(0.3f, 0.62f, 0.15f, 0.04f, 0x81d4fa);
}

void Hoverboard(Pen& p) {
    p.Oval(0.5f, 0.24f, 0.8f, 0.12f, 0x00e5ff, 0.35f, 20);
    p.Box(0.5f, 0.5f, 0.92f, 0.22f, 0x8e44ad, 0.11f, 20);
    p.Box(0.5f, 0.52f, 0.6f, 0.06f, 0xf1c40f, 0.03f, 20);
    // Circles take no part in the board's 20 degree tilt, so the two lights are placed by hand
    // along it: up 0.21 over 0.6 across, about 19 degrees.
    p.Circle(0.2f, 0.42f, 0.04f, 0x00e5ff);
    p.Circle(0.8f, 0.63f, 0.04f, 0x00e5ff);
}

void Magnet(Pen& p) {
    // The lower half ring forms the bend. Its outer edge is at x = 0.5 - 0.32 = 0.18 and it is
    // 0.18 thick, so the left arm, centred at 0.27 and 0.18 wide, continues it; the arms start at
    // y = 0.48, the ring's centre.
    p.Ring(0.5f, 0.48f, 0.32f, 0.18f, 0xe53935, 0.5f, -90);
    p.Box(0.27f, 0.66f, 0.18f, 0.36f, 0xe53935);
    p.Box(0.73f, 0.66f, 0.18f, 0.36f, 0xe53935);
    p.Box(0.27f, 0.8f, 0.18f, 0.1f, 0xeceff1);
    p.Box(0.73f, 0.8f, 0.18f, 0.1f, 0xeceff1);
}

void Sneaker(Pen& p) {
    p.Box(0.4f, 0.52f, 0.42f, 0.36f, 0xff5252, 0.1f);
    p.Box(0.56f, 0.42f, 0.72f, 0.18f, 0xff5252, 0.09f);
    p.Box(0.52f, 0.28f, 0.84f, 0.1f, 0xffffff, 0.05f);
    p.Line(0.34f, 0.56f, 0.5f, 0.6f, 0.04f, 0xffffff);
    p.Line(0.34f, 0.46f, 0.52f, 0.5f, 0.04f, 0xffffff);
    p.Tri(0.2f, 0.7f, 0.22f, 0.16f, 0x80deea, 35); // a little wing: it jumps high
}

void Jetpack(Pen& p) {
    p.Tri(0.33f, 0.14f, 0.14f, 0.22f, 0xff9800, 180);
    p.Tri(0.67f, 0.14f, 0.14f, 0.22f, 0xff9800, 180);
    p.Tri(0.33f, 0.18f, 0.08f, 0.12f, 0xffeb3b, 180);
    p.Tri(0.67f, 0.18f, 0.08f, 0.12f, 0xffeb3b, 180);
    p.Box(0.33f, 0.55f, 0.24f, 0.56f, 0x90a4ae, 0.1f);
    p.Box(0.67f, 0.55f, 0.24f, 0.56f, 0x90a4ae, 0.1f);
    p.Box(0.5f, 0.6f, 0.2f, 0.3f, 0x546e7a, 0.04f);
    p.Box(0.33f, 0.8f, 0.24f, 0.08f, 0xe53935, 0.04f);
    p.Box(0.67f, 0.8f, 0.24f, 0.08f, 0xe53935, 0.04f);
}

void Trampoline(Pen& p) {
    // The legs come before the mat, which hides their upper ends.
    p.Line(0.2f, 0.45f, 0.12f, 0.12f, 0.07f, 0x546e7a);
    p.Line(0.8f, 0.45f, 0.88f, 0.12f, 0.07f, 0x546e7a);
    p.Oval(0.5f, 0.5f, 0.9f, 0.3f, 0x1565c0);
    p.Oval(0.5f, 0.52f, 0.72f, 0.18f, 0x42a5f5);
    p.Tri(0.5f, 0.82f, 0.2f, 0.16f, 0xffeb3b);
}

void Hoverbike(Pen& p) {
    p.Oval(0.5f, 0.18f, 0.8f, 0.1f, 0x00e5ff, 0.35f);
    p.Box(0.5f, 0.4f, 0.86f, 0.2f, 0x00897b, 0.1f);
    p.Box(0.42f, 0.56f, 0.34f, 0.1f, 0x263238, 0.05f);
    p.Line(0.72f, 0.48f, 0.82f, 0.72f, 0.06f, 0x263238);
    p.Circle(0.2f, 0.34f, 0.08f, 0x263238);
    p.Circle(0.8f, 0.34f, 0.08f, 0x263238);
    p.Box(0.5f, 0.42f, 0.5f, 0.05f, 0xffd54f, 0.02f);
}

void MysteryBox(Pen& p, const IconTextFn& text, Vec4 r) {
    p.Box(0.5f, 0.44f, 0.8f, 0.64f, 0xd35400, 0.06f);
    p.Box(0.5f, 0.44f, 0.72f, 0.56f, 0xe67e22, 0.05f);
    p.Box(0.5f, 0.78f, 0.9f, 0.16f, 0xa04000, 0.05f);
    p.Box(0.5f, 0.5f, 0.14f, 0.72f, 0xf1c40f);
    (void)r;
    // The callback gets a rect already in batch coordinates. With an empty callback the box is
    // drawn without its mark.
    if (text) text("?", p.R(0.5f, 0.42f, 0.5f, 0.4f), Color::White());
}

void Crown(Pen& p) {
    p.Tri(0.2f, 0.6f, 0.28f, 0.4f, 0xffb300);
    p.Tri(0.5f, 0.66f, 0.3f, 0.5f, 0xffb300);
    p.Tri(0.8f, 0.6f, 0.28f, 0.4f, 0xffb300);
    p.Box(0.5f, 0.34f, 0.74f, 0.24f, 0xffc107, 0.03f);
    p.Circle(0.5f, 0.34f, 0.06f, 0xe53935);
    p.Circle(0.28f, 0.34f, 0.04f, 0x1e88e5);
    p.Circle(0.72f, 0.34f, 0.04f, 0x1e88e5);
    p.Circle(0.2f, 0.82f, 0.05f, 0xffe082);
    p.Circle(0.5f, 0.92f, 0.05f, 0xffe082);
    p.Circle(0.8f, 0.82f, 0.05f, 0xffe082);
}

void Bells(Pen& p) {
    for (int i = 0; i < 2; ++i) {
        // The second bell mirrors the first about x = 0.5, with the opposite tilt. The clapper
        // goes first so the rim covers its top.
        const float x = i ? 0.64f : 0.36f, rot = i ? -12.0f : 12.0f;
        p.Circle(x, 0.2f, 0.07f, 0xb8860b);
        p.Box(x, 0.3f, 0.4f, 0.08f, 0xf9a825, 0.04f, rot);
        p.Box(x, 0.5f, 0.3f, 0.36f, 0xfbc02d, 0.14f, rot);
    }
    p.Box(0.5f, 0.78f, 0.36f, 0.1f, 0xd32f2f, 0.05f);
}

void MagicStick(Pen& p) {
    p.Line(0.18f, 0.18f, 0.62f, 0.62f, 0.08f, 0x6a1b9a);
    p.Line(0.18f, 0.18f, 0.3f, 0.3f, 0.09f, 0xffffff);
    p.Star(0.7f, 0.7f, 0.24f, 0xffeb3b, 0.45f);
    p.Circle(0.3f, 0.8f, 0.03f, 0xfff59d);
    p.Circle(0.85f, 0.4f, 0.025f, 0xfff59d);
}

void Carrots(Pen& p) {
    // 160 degrees leaves the tip pointing down and slightly left, which puts the broad end near
    // (0.62, 0.73), where the leaves are gathered.
    p.Tri(0.5f, 0.4f, 0.34f, 0.7f, 0xff7f11, 180 - 20);
    p.Line(0.46f, 0.52f, 0.56f, 0.5f, 0.03f, 0xd35400);
    p.Line(0.42f, 0.36f, 0.5f, 0.34f, 0.03f, 0xd35400);
    p.Oval(0.62f, 0.84f, 0.12f, 0.26f, 0x43a047, 1, -30);
    p.Oval(0.7f, 0.8f, 0.12f, 0.26f, 0x66bb6a, 1, -60);
    p.Oval(0.56f, 0.86f, 0.1f, 0.24f, 0x2e7d32, 1, 0);
}

void Lock(Pen& p) {
    p.Ring(0.5f, 0.58f, 0.22f, 0.08f, 0x90a4ae, 0.5f, -90);
    p.Box(0.32f, 0.52f, 0.08f, 0.14f, 0x90a4ae);
    p.Box(0.68f, 0.52f, 0.08f, 0.14f, 0x90a4ae);
    p.Box(0.5f, 0.32f, 0.64f, 0.46f, 0xffb300, 0.08f);
    p.Circle(0.5f, 0.36f, 0.06f, 0x5d4037);
    p.Box(0.5f, 0.26f, 0.05f, 0.12f, 0x5d4037);
}

void Gear(Pen& p) {
    // Each bar runs through the centre and makes two opposite teeth, so eight bars 22.5 degrees
    // apart cover the half turn and give 16 teeth. The disc then fills the middle.
    for (int i = 0; i < 8; ++i) p.Box(0.5f, 0.5f, 0.9f, 0.16f, 0xb0bec5, 0.03f, i * 22.5f);
    p.Circle(0.5f, 0.5f, 0.34f, 0xb0bec5);
    p.Circle(0.5f, 0.5f, 0.14f, 0x455a64);
}

void Home(Pen& p) {
    p.Tri(0.5f, 0.72f, 0.9f, 0.42f, 0xffffff);
    p.Box(0.5f, 0.34f, 0.62f, 0.42f, 0xffffff, 0.03f);
    p.Box(0.5f, 0.26f, 0.16f, 0.26f, 0x1976d2, 0.03f);
}
} // namespace

// Queues the named picture in the largest centred square of r and returns true; an unknown name
// queues nothing and returns false. Names match exactly, including case, and some share one
// picture. text may be empty, which only drops the letters.
bool DrawIcon(UiBatch& b, std::string_view name, Vec4 r, Color tint, const IconTextFn& text) {
    const float side = std::min(r.z, r.w);
    // The spare length is split evenly: r = (10, 20, 80, 40) gives side 40 and origin (30, 20).
    Pen p{b, r.x + (r.z - side) * 0.5f, r.y + (r.w - side) * 0.5f, side, tint};
    if (name == "coin") Coin(p);
    else if (name == "key") Key(p);
    else if (name == "hoverboard") Hoverboard(p);
    else if (name == "magnet") Magnet(p);
    else if (name == "sneaker") Sneaker(p);
    else if (name == "jetpack") Jetpack(p);
    else if (name == "trampoline") Trampoline(p);
    else if (name == "hoverbike") Hoverbike(p);
    else if (name == "mysteryBox") MysteryBox(p, text, r);
    else if (name == "hearts") {
        // A larger, darker heart set slightly lower shows as a rim around the lighter one; the
        // star below is built the same way.
        p.Heart(0.5f, 0.5f, 0.86f, 0xc62828);
        p.Heart(0.5f, 0.53f, 0.76f, 0xef5350);
        p.Oval(0.33f, 0.66f, 0.12f, 0.08f, 0xffcdd2, 0.9f, 35);
    } else if (name == "crown") Crown(p);
    else if (name == "campanians") Bells(p);
    else if (name == "magicStick") MagicStick(p);
    else if (name == "carrots") Carrots(p);
    else if (name == "lock") Lock(p);
    else if (name == "star") {
        p.Star(0.5f, 0.47f, 0.46f, 0xf9a825, 0.45f);
        p.Star(0.5f, 0.5f, 0.42f, 0xffd600, 0.45f);
    } else if (name == "multiplier" || name == "scoreBooster" || name == "xpoint") {
        p.Circle(0.5f, 0.5f, 0.46f, 0x2e7d32);
        p.Circle(0.5f, 0.5f, 0.4f, 0x43a047);
        // The label is fixed, so all three names show the same x2.
        if (text) text("x2", p.R(0.5f, 0.5f, 0.8f, 0.5f), Color::White());
    } else if (name == "headStart") {
        p.Box(0.5f, 0.55f, 0.3f, 0.55f, 0xeceff1, 0.15f);
        p.Tri(0.5f, 0.88f, 0.3f, 0.18f, 0xe53935);
        p.Tri(0.3f, 0.32f, 0.16f, 0.24f, 0xe53935);
        p.Tri(0.7f, 0.32f, 0.16f, 0.24f, 0xe53935);
        p.Circle(0.5f, 0.62f, 0.07f, 0x29b6f6);
        p.Tri(0.5f, 0.14f, 0.16f, 0.22f, 0xff9800, 180);
    } else if (name == "pause") {
        p.Box(0.34f, 0.5f, 0.18f, 0.64f, 0xffffff, 0.05f);
        p.Box(0.66f, 0.5f, 0.18f, 0.64f, 0xffffff, 0.05f);
    } else if (name == "play") p.Tri(0.54f, 0.5f, 0.7f, 0.62f, 0xffffff, -90);
    else if (name == "home") Home(p);
    else if (name == "settings") Gear(p);
    else if (name == "close") {
        p.Line(0.22f, 0.22f, 0.78f, 0.78f, 0.14f, 0xffffff);
        p.Line(0.22f, 0.78f, 0.78f, 0.22f, 0.14f, 0xffffff);
    } else if (name == "back") {
        p.Tri(0.3f, 0.5f, 0.5f, 0.4f, 0xffffff, 90);
        p.Box(0.62f, 0.5f, 0.46f, 0.16f, 0xffffff, 0.04f);
    } else if (name == "plus") {
        p.Box(0.5f, 0.5f, 0.7f, 0.18f, 0xffffff, 0.06f);
        p.Box(0.5f, 0.5f, 0.18f, 0.7f, 0xffffff, 0.06f);
    } else if (name == "check") {
        p.Line(0.18f, 0.52f, 0.4f, 0.3f, 0.14f, 0xffffff);
        p.Line(0.4f, 0.3f, 0.84f, 0.74f, 0.14f, 0xffffff);
    } else if (name == "music") {
        p.Circle(0.34f, 0.26f, 0.13f, 0xffffff);
        p.Circle(0.72f, 0.34f, 0.13f, 0xffffff);
        p.Box(0.45f, 0.55f, 0.06f, 0.6f, 0xffffff);
        p.Box(0.83f, 0.62f, 0.06f, 0.58f, 0xffffff);
        // The beam ends at the stems' x positions, 0.01 below their tops, so it has to move with
        // them.
        p.Line(0.45f, 0.84f, 0.83f, 0.9f, 0.1f, 0xffffff);
    } else if (name == "sound") {
        p.Box(0.24f, 0.5f, 0.2f, 0.3f, 0xffffff, 0.03f);
        p.Tri(0.38f, 0.5f, 0.7f, 0.36f, 0xffffff, 90);
        // Starting 36 degrees clockwise of the top and sweeping 0.3 * 360 = 108 degrees, the arc
        // runs from 54 above to 54 below the right-hand direction. For another fill, the turn that
        // keeps it level is 90 - 180 * fill, negated.
        p.Ring(0.5f, 0.5f, 0.3f, 0.06f, 0xffffff, 0.3f, -36);
        p.Ring(0.5f, 0.5f, 0.42f, 0.06f, 0xffffff, 0.3f, -36);
    } else if (name == "gift") {
        p.Box(0.5f, 0.38f, 0.72f, 0.5f, 0xe53935, 0.04f);
        p.Box(0.5f, 0.66f, 0.84f, 0.14f, 0xc62828, 0.04f);
        p.Box(0.5f, 0.46f, 0.12f, 0.7f, 0xffd600);
        p.Oval(0.38f, 0.8f, 0.22f, 0.14f, 0xffd600, 1, 25);
        p.Oval(0.62f, 0.8f, 0.22f, 0.14f, 0xffd600, 1, -25);
    } else if (name == "video") {
        p.Box(0.44f, 0.5f, 0.64f, 0.5f, 0xffffff, 0.08f);
        p.Tri(0.82f, 0.5f, 0.34f, 0.22f, 0xffffff, 90);
        p.Tri(0.44f, 0.5f, 0.24f, 0.2f, 0xe53935, -90);
    } else if (name == "trophy" || name == "leaderboard") {
        p.Box(0.5f, 0.64f, 0.5f, 0.4f, 0xffc107, 0.2f);
        p.Ring(0.24f, 0.66f, 0.12f, 0.05f, 0xffc107);
        p.Ring(0.76f, 0.66f, 0.12f, 0.05f, 0xffc107);
        p.Box(0.5f, 0.36f, 0.1f, 0.2f, 0xffa000);
        p.Box(0.5f, 0.2f, 0.42f, 0.12f, 0x8d6e63, 0.03f);
    } else if (name == "shop" || name == "cart") {
        p.Box(0.5f, 0.46f, 0.64f, 0.5f, 0x26a69a, 0.06f);
        p.Ring(0.5f, 0.7f, 0.16f, 0.05f, 0x00796b, 0.5f, -90);
        p.Circle(0.5f, 0.46f, 0.08f, 0xffffff);
    } else if (name == "arrow") { // points left; pages turn it counter-clockwise (90 = down)
        p.Tri(0.28f, 0.5f, 0.7f, 0.44f, 0xffffff, 90);
        p.Box(0.7f, 0.5f, 0.46f, 0.3f, 0xffffff, 0.06f);
    } else if (name == "avatar") {
        p.Circle(0.5f, 0.5f, 0.48f, 0x90a4ae);
        p.Circle(0.5f, 0.62f, 0.18f, 0xeceff1);
        p.Box(0.5f, 0.22f, 0.56f, 0.3f, 0xeceff1, 0.15f);
    } else if (name == "buttonHighlight") {
        // The two button backgrounds fill the whole of r, not the Pen's square, so they stretch
        // with the button; the Pen supplies just the tinted colour. The corner radius follows the
        // shorter side: 18 for 200 by 60.
        b.Add(UiKind::RoundRect, r, p.C(0xffc107), std::min(r.z, r.w) * 0.3f);
        UiQuad& q = b.Add(UiKind::Border, r, p.C(0xffffff), std::min(r.z, r.w) * 0.3f);
        // Scales with the shorter side but stays at 2 or more: 3.6 for a side of 60, 2 for a side
        // of 30.
        q.p1[1] = std::max(2.0f, std::min(r.z, r.w) * 0.06f);
    } else if (name == "buttonNormal") {
        b.Add(UiKind::RoundRect, r, p.C(0x283593, 0.85f), std::min(r.z, r.w) * 0.3f);
    } else if (name == "heroes" || name == "unicorn") {
        p.Circle(0.5f, 0.46f, 0.3f, 0xf8bbd0);
        p.Tri(0.5f, 0.86f, 0.12f, 0.3f, 0xffd600);
        p.Oval(0.28f, 0.66f, 0.16f, 0.24f, 0xce93d8, 1, 30);
        p.Circle(0.4f, 0.5f, 0.04f, 0x263238);
        p.Circle(0.6f, 0.5f, 0.04f, 0x263238);
    } else if (name == "horseshoe") {
        p.Ring(0.5f, 0.56f, 0.3f, 0.13f, 0x78909c, 0.62f, 180 + 22);
        p.Box(0.26f, 0.3f, 0.16f, 0.14f, 0x90a4ae, 0.03f);
        p.Box(0.74f, 0.3f, 0.16f, 0.14f, 0x90a4ae, 0.03f);
        for (float x : {0.24f, 0.76f}) p.Circle(x, 0.5f, 0.025f, 0x37474f);
        p.Circle(0.5f, 0.84f, 0.025f, 0x37474f);
    } else if (name == "cupcake") {
        p.Tri(0.5f, 0.28f, 0.56f, 0.4f, 0xd98b4a, 180);
        p.Oval(0.5f, 0.54f, 0.66f, 0.3f, 0xf48fb1);
        p.Oval(0.5f, 0.68f, 0.42f, 0.22f, 0xf8bbd0);
        p.Circle(0.5f, 0.84f, 0.07f, 0xe53935);
    } else if (name == "crystal") {
        // The halves meet at y = 0.5: the upper spans 0.5 to 0.86, the lower, turned over, 0.14 to
        // 0.5.
        p.Tri(0.5f, 0.68f, 0.56f, 0.36f, 0x81d4fa);
        p.Tri(0.5f, 0.32f, 0.56f, 0.36f, 0x29b6f6, 180);
        p.Tri(0.44f, 0.66f, 0.14f, 0.2f, 0xe1f5fe);
    } else if (name == "clover") {
        // Four leaves at every pairing of the offsets, 0.28 apart both ways.
        for (float dx : {-0.14f, 0.14f})
            for (float dy : {-0.12f, 0.16f}) p.Circle(0.5f + dx, 0.52f + dy, 0.15f, 0x43a047);
        p.Line(0.5f, 0.4f, 0.58f, 0.1f, 0.06f, 0x2e7d32);
    } else if (name == "bell") {
        p.Circle(0.5f, 0.86f, 0.05f, 0x3949ab);
        p.Box(0.5f, 0.56f, 0.44f, 0.5f, 0x7986cb, 0.2f);
        p.Box(0.5f, 0.3f, 0.7f, 0.1f, 0x9fa8da, 0.05f);
        p.Circle(0.5f, 0.18f, 0.07f, 0x283593);
    } else return false;
    return true;
}

// Queues the flag's shapes in list order, so later ones cover earlier ones. A null flag queues
// nothing and returns false; a flag with no shapes still returns true.
bool DrawFlag(UiBatch& b, const FlagIcon* flag, Vec4 r, Color tint) {
    if (!flag) return false;
    // The largest 3:2 field inside the rect, centred; every shape is clipped to it.
    float w = r.z, h = r.z / FlagIcon::aspect;
    // Full width is tried first, and height limits it only if that is too tall. At 3:2, a 200 by
    // 100 rect would need a height of 133, so the field becomes 150 by 100 with 25 free on each
    // side.
    if (h > r.w) {
        h = r.w;
        w = h * FlagIcon::aspect;
    }
    const float x0 = r.x + (r.z - w) * 0.5f, y0 = r.y + (r.w - h) * 0.5f;
    // Opacity comes from the tint alone, as flag colours carry no alpha.
    auto colour = [&](uint32_t rgb) {
        const Color c = Color::Hex(rgb);
        return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, tint.a);
    };
    // Marks where this flag's quads begin, so the clip pass at the end leaves quads already in the
    // batch alone.
    const size_t first = b.quads.size();
    for (const FlagShape& sh : flag->shapes) {
        const auto& p = sh.p;
        switch (sh.kind) {
        case FlagShapeKind::Rect:
            // p holds a corner and a size as fractions of the field, unlike the Pen's centred
            // boxes.
            b.Add(UiKind::RoundRect, Vec4(x0 + p[0] * w, y0 + p[1] * h, p[2] * w, p[3] * h), colour(sh.rgb));
            break;
        case FlagShapeKind::Circle: {
            // Radii are fractions of the height only; scaling x and y separately would turn the
            // disc into an ellipse.
            const float rad = p[2] * h;
            UiQuad& q = b.Add(UiKind::Ellipse, Vec4(x0 + p[0] * w - rad, y0 + p[1] * h - rad, 2 * rad, 2 * rad), colour(sh.rgb));
            const float from = p[3], to = p[4];
            // Equal angles, a reversed pair or a full turn all leave a whole disc. From 90 to 270
            // gives a turn of 180 degrees and a share of 0.5: the sweep starts at the bottom and
            // goes clockwise to the top, filling the left half.
            if (to - from > 0.0f && to - from < 360.0f) {
                // A pie from `from` to `to` degrees (counter-clockwise from +x): the clock
                // sweep starts at the quad's up, so turn up to `to` and sweep back to `from`.
                q.p1[0] = (to - 90.0f) * kDeg;
                q.p0[2] = 3;
                q.p0[3] = (to - from) / 360.0f;
            }
            break;
        }
        case FlagShapeKind::Star: {
            const float rad = p[2] * h;
            b.Add(UiKind::Star, Vec4(x0 + p[0] * w - rad, y0 + p[1] * h - rad, 2 * rad, 2 * rad), colour(sh.rgb), 0,
                  p[3] * kDeg, 0.4f);
            break;
        }
        case FlagShapeKind::Band: {
            // The ends are scaled to batch units before length and angle are taken, because the
            // field is not square: corner to corner on 150 by 100 is about 33.7 degrees and 180
            // long, not 45 degrees.
            const float ax = x0 + p[0] * w, ay = y0 + p[1] * h, bx = x0 + p[2] * w, by = y0 + p[3] * h;
            const float len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), th = p[4] * h;
            // The band has square ends that stop at the end points, and atan2 already gives
            // radians, so kDeg is not applied.
            b.Add(UiKind::RoundRect, Vec4((ax + bx) * 0.5f - len * 0.5f, (ay + by) * 0.5f - th * 0.5f, len, th), colour(sh.rgb),
                  0, std::atan2(by - ay, bx - ax));
            break;
        }
        }
    }
    for (size_t i = first; i < b.quads.size(); ++i) {
        UiQuad& q = b.quads[i];
        // The clip is stored as least and greatest edges, not as corner and size. It trims what
        // reaches past the field, such as the corners of a diagonal band.
        q.clip[0] = x0;
        q.clip[1] = y0;
        q.clip[2] = x0 + w;
        q.clip[3] = y0 + h;
    }
    return true;
}
} // namespace zs::render
