// The wiring of the level adapter between the PC's COM port and the drive's
// service connector. Technicians build the adapter from this picture, so the
// layout keeps every signal on its own straight row, draws power and ground
// as symbols instead of long crossing wires, and numbers every pin.
//
// Coordinates are pixels of the 581 x 312 picture.
#include "resources/Painting.h"
#include "resources/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace resources {

namespace {

using painting::PixelFont;

const QColor kWire(0x10, 0x10, 0x10);
const QColor kPart(0x1a, 0x3d, 0x7c);
const QColor kPinNumber(0xb0, 0x10, 0x10);
const QColor kNote(0x40, 0x40, 0x40);

// A pixel's centre, so that one-pixel lines stay sharp.
QPointF Px(qreal x, qreal y) {
    return {x + 0.5, y + 0.5};
}

// Where a pin leaves its part's outline.
enum class Side { Left, Right, Top, Bottom };

class Sheet {
public:
    explicit Sheet(QPainter& painter) : p(painter) {}

    void Wire(std::initializer_list<QPoint> points) {
        p.setPen(QPen(kWire, 1));
        const QPoint* prev = nullptr;
        for (const QPoint& at : points) {
            if (prev)
                p.drawLine(Px(prev->x(), prev->y()), Px(at.x(), at.y()));
            prev = &at;
        }
    }

    void Dot(QPoint at) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWire);
        p.drawEllipse(Px(at.x(), at.y()), 2.5, 2.5);
    }

    // Text placed relative to an anchor point; align says which side of the
    // text touches the anchor (Qt::AlignLeft: text starts at the anchor).
    void Text(QPoint at, const QString& text, int align, const QFont& font, QColor colour) {
        constexpr int kBox = 400;
        QRect box(at.x(), at.y(), kBox, kBox);
        if (align & Qt::AlignRight)
            box.moveRight(at.x());
        else if (align & Qt::AlignHCenter)
            box.moveLeft(at.x() - kBox / 2);
        if (align & Qt::AlignBottom)
            box.moveBottom(at.y());
        else if (align & Qt::AlignVCenter)
            box.moveTop(at.y() - kBox / 2);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box, align, text);
    }

    // A part's reference and value on one line, centred above at.
    void InlineLabel(QPoint at, const QString& reference, const QString& value) {
        const QFont bold = PixelFont(10, true);
        const QFont plain = PixelFont(10);
        const int first = QFontMetrics(bold).horizontalAdvance(reference + QLatin1Char(' '));
        const int width = first + QFontMetrics(plain).horizontalAdvance(value);
        const QPoint start(at.x() - width / 2, at.y());
        Text(start, reference, Qt::AlignLeft | Qt::AlignBottom, bold, kPart);
        Text(start + QPoint(first, 0), value, Qt::AlignLeft | Qt::AlignBottom, plain, kWire);
    }

    // Word-wrapped note text inside area.
    void Paragraph(const QRect& area, const QString& text) {
        p.setFont(PixelFont(9));
        p.setPen(kNote);
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }

    // A part's reference above its value, centred on the anchor, or starting
    // at it for Qt::AlignLeft/AlignRight.
    void PartLabel(QPoint at, const QString& reference, const QString& value,
                   int align = Qt::AlignHCenter) {
        Text(at, reference, align | Qt::AlignTop, PixelFont(10, true), kPart);
        Text(at + QPoint(0, 11), value, align | Qt::AlignTop, PixelFont(10), kWire);
    }

    void PinNumber(QPoint at, int number, int align) {
        Text(at, QString::number(number), align, PixelFont(9), kPinNumber);
    }

    void PinName(QPoint at, const QString& name, int align) {
        Text(at, name, align, PixelFont(9), kWire);
    }

    // A pin of length 14 from the outline point edge outwards; returns the
    // pin's free end, where wires attach.
    QPoint Pin(QPoint edge, Side side, int number, const QString& name) {
        constexpr int kLength = 14;
        QPoint end = edge;
        switch (side) {
        case Side::Left:
            end.rx() -= kLength;
            PinNumber(edge + QPoint(-3, -1), number, Qt::AlignRight | Qt::AlignBottom);
            PinName(edge + QPoint(3, 0), name, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Side::Right:
            end.rx() += kLength;
            PinNumber(edge + QPoint(3, -1), number, Qt::AlignLeft | Qt::AlignBottom);
            PinName(edge + QPoint(-3, 0), name, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Side::Top:
            end.ry() -= kLength;
            PinNumber(edge + QPoint(2, -2), number, Qt::AlignLeft | Qt::AlignBottom);
            PinName(edge + QPoint(0, 2), name, Qt::AlignHCenter | Qt::AlignTop);
            break;
        case Side::Bottom:
            end.ry() += kLength;
            PinNumber(edge + QPoint(2, 2), number, Qt::AlignLeft | Qt::AlignTop);
            PinName(edge + QPoint(0, -1), name, Qt::AlignHCenter | Qt::AlignBottom);
            break;
        }
        Wire({edge, end});
        return end;
    }

    // A pin left unconnected: crossed at its end.
    void NotConnected(QPoint end) {
        p.setPen(QPen(kWire, 1));
        p.drawLine(Px(end.x() - 3, end.y() - 3), Px(end.x() + 3, end.y() + 3));
        p.drawLine(Px(end.x() - 3, end.y() + 3), Px(end.x() + 3, end.y() - 3));
    }

    void Outline(QRect box) {
        p.setPen(QPen(kPart, 1.5));
        p.setBrush(QColor(0xf4, 0xf7, 0xfc));
        p.drawRect(QRectF(Px(box.left(), box.top()), QSizeF(box.width(), box.height())));
    }

    // Ground: a short lead down from at, then three bars.
    void Ground(QPoint at) {
        Wire({at, at + QPoint(0, 6)});
        p.setPen(QPen(kWire, 1.5));
        for (int bar = 0; bar < 3; ++bar) {
            const int half = 7 - 2 * bar;
            const int y = at.y() + 6 + 3 * bar;
            p.drawLine(Px(at.x() - half, y), Px(at.x() + half, y));
        }
    }

    // The +5 V rail: a short lead up from at, a bar and the rail's name.
    void Supply(QPoint at) {
        Wire({at, at - QPoint(0, 6)});
        p.setPen(QPen(kWire, 1.5));
        p.drawLine(Px(at.x() - 6, at.y() - 6), Px(at.x() + 6, at.y() - 6));
        Text(at - QPoint(0, 8), QStringLiteral("+5V"), Qt::AlignHCenter | Qt::AlignBottom,
             PixelFont(9, true), kWire);
    }

    // A resistor between x1 and x2 on row y.
    void Resistor(int x1, int x2, int y) {
        const int mid = (x1 + x2) / 2;
        Wire({{x1, y}, {mid - 12, y}});
        Wire({{mid + 12, y}, {x2, y}});
        p.setPen(QPen(kPart, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(Px(mid - 12, y - 4), QSizeF(24, 8)));
    }

    // A capacitor; horizontal between x1 and x2 on row y, plus sign at the
    // end named by plusAt (0: none, -1: first end, 1: second end).
    void CapacitorH(int x1, int x2, int y, int plusAt = 0) {
        const int mid = (x1 + x2) / 2;
        Wire({{x1, y}, {mid - 2, y}});
        Wire({{mid + 2, y}, {x2, y}});
        p.setPen(QPen(kPart, 2));
        p.drawLine(Px(mid - 2, y - 6), Px(mid - 2, y + 6));
        p.drawLine(Px(mid + 2, y - 6), Px(mid + 2, y + 6));
        if (plusAt != 0)
            Plus(QPoint(mid + plusAt * 6, y - 9));
    }

    void CapacitorV(int x, int y1, int y2, int plusAt = 0) {
        const int mid = (y1 + y2) / 2;
        Wire({{x, y1}, {x, mid - 2}});
        Wire({{x, mid + 2}, {x, y2}});
        p.setPen(QPen(kPart, 2));
        p.drawLine(Px(x - 6, mid - 2), Px(x + 6, mid - 2));
        p.drawLine(Px(x - 6, mid + 2), Px(x + 6, mid + 2));
        if (plusAt != 0)
            Plus(QPoint(x - 8, mid + plusAt * 6));
    }

    // A diode between from (anode) and to (cathode), on one row or column.
    void Diode(QPoint anode, QPoint cathode, bool zener = false) {
        const QPointF a = Px(anode.x(), anode.y());
        const QPointF c = Px(cathode.x(), cathode.y());
        const QPointF mid = (a + c) / 2;
        QPointF along = c - a;
        along /= std::max(std::abs(along.x()), std::abs(along.y()));
        const QPointF across(-along.y(), along.x());
        const QPointF back = mid - along * 5;
        const QPointF tip = mid + along * 5;
        p.setPen(QPen(kWire, 1));
        p.drawLine(a, back);
        p.drawLine(tip, c);
        p.setPen(QPen(kPart, 1.5));
        p.setBrush(kPart);
        QPainterPath triangle;
        triangle.moveTo(back + across * 5);
        triangle.lineTo(back - across * 5);
        triangle.lineTo(tip);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(tip + across * 5, tip - across * 5);
        if (zener) {
            p.drawLine(tip + across * 5, tip + across * 5 - along * 3);
            p.drawLine(tip - across * 5, tip - across * 5 + along * 3);
        }
    }

    // A two-pin jumper on row y between x1 and x2, drawn fitted.
    void Jumper(int x1, int x2, int y) {
        const int mid = (x1 + x2) / 2;
        Wire({{x1, y}, {mid - 8, y}});
        Wire({{mid + 8, y}, {x2, y}});
        p.setPen(QPen(kPart, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(Px(mid - 5, y), 2.5, 2.5);
        p.drawEllipse(Px(mid + 5, y), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(Px(mid - 10, y - 5), QSizeF(20, 10)), 4, 4);
    }

    // An open terminal circle at the end of a wire.
    void Terminal(QPoint at) {
        p.setPen(QPen(kWire, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(Px(at.x(), at.y()), 3, 3);
    }

private:
    void Plus(QPoint at) {
        Text(at, QStringLiteral("+"), Qt::AlignCenter, PixelFont(9, true), kPart);
    }

    QPainter& p;
};

// Rows of the signal paths, shared by the parts they pass through.
constexpr int kRowRts = 110;
constexpr int kRowDtr = 130;
constexpr int kRowDcd = 150;
constexpr int kRowPcRx = 170; // T1OUT -> PC RxD, and drive TX -> T1IN
constexpr int kRowPcTx = 190; // PC TxD -> R1IN, and R1OUT -> drive RX
constexpr int kRowPcGnd = 210;
constexpr int kRowPower = 40; // diodes, regulator and jumper
constexpr int kRowDtrFeed = 64;

// The PC's DB-9 female connector; returns nothing, wires attach at x 68.
void DrawComPort(Sheet& s) {
    const QRect box(8, 98, 44, 124);
    s.Outline(box);
    s.PartLabel({30, 70}, QStringLiteral("J1"), QStringLiteral("DB-9 F"));
    s.Text({30, 226}, QStringLiteral("to PC COM"), Qt::AlignHCenter | Qt::AlignTop, PixelFont(9),
           kNote);
    s.Text({30, 237}, QStringLiteral("6, 8, 9: n.c."), Qt::AlignHCenter | Qt::AlignTop,
           PixelFont(9), kNote);
    const struct {
        int row, number;
        const char* name;
    } pins[] = {{kRowRts, 7, "RTS"},  {kRowDtr, 4, "DTR"},  {kRowDcd, 1, "DCD"},
                {kRowPcRx, 2, "RxD"}, {kRowPcTx, 3, "TxD"}, {kRowPcGnd, 5, "GND"}};
    for (const auto& pin : pins)
        s.Pin({box.right() + 1, pin.row}, Side::Right, pin.number, QString::fromLatin1(pin.name));
}

// RTS and DTR through D1 and D2 into the regulator, which feeds the +5 V rail
// through JP1.
void DrawSupply(Sheet& s) {
    s.Wire({{67, kRowRts}, {84, kRowRts}, {84, kRowPower}, {104, kRowPower}});
    s.Wire({{67, kRowDtr}, {96, kRowDtr}, {96, kRowDtrFeed}, {104, kRowDtrFeed}});
    // DCD looped back to DTR, so the RLSD lamp shows the adapter is powered.
    s.Wire({{67, kRowDcd}, {76, kRowDcd}, {76, kRowDtr}});
    s.Dot({76, kRowDtr});

    s.Diode({104, kRowPower}, {134, kRowPower});
    s.PartLabel({119, 10}, QStringLiteral("D1"), QStringLiteral("1N4148"));
    s.Diode({104, kRowDtrFeed}, {134, kRowDtrFeed});
    s.PartLabel({119, 70}, QStringLiteral("D2"), QStringLiteral("1N4148"));
    s.Wire({{134, kRowPower}, {192, kRowPower}});
    s.Wire({{134, kRowDtrFeed}, {146, kRowDtrFeed}, {146, kRowPower}});
    s.Dot({146, kRowPower});

    s.Dot({164, kRowPower});
    s.CapacitorV(164, kRowPower, 66);
    s.Ground({164, 66});
    s.PartLabel({174, 44}, QStringLiteral("C5"), QStringLiteral("100n"), Qt::AlignLeft);

    const QRect regulator(206, 30, 44, 28);
    s.Outline(regulator);
    s.PartLabel({228, 6}, QStringLiteral("U2"), QStringLiteral("78L05"));
    s.Pin({regulator.left(), kRowPower}, Side::Left, 3, QStringLiteral("IN"));
    s.Pin({regulator.right() + 1, kRowPower}, Side::Right, 1, QStringLiteral("OUT"));
    const QPoint common =
        s.Pin({228, regulator.bottom() + 1}, Side::Bottom, 2, QStringLiteral("GND"));
    s.Ground(common);

    s.Wire({{264, kRowPower}, {276, kRowPower}});
    s.Dot({276, kRowPower});
    s.CapacitorV(276, kRowPower, 66);
    s.Ground({276, 66});
    s.PartLabel({286, 48}, QStringLiteral("C6"), QStringLiteral("100n"), Qt::AlignLeft);

    s.Jumper(276, 326, kRowPower);
    s.PartLabel({301, 20}, QStringLiteral("JP1"), QString());
    s.Supply({326, kRowPower});
}

// The level converter with its charge pump; returns nothing, the signal rows
// leave its pins at x 136 (RS-232 side) and x 334 (TTL side).
void DrawConverter(Sheet& s) {
    const QRect box(140, 150, 200, 100);
    s.Outline(box);
    s.Text({240, 180}, QStringLiteral("U1"), Qt::AlignHCenter | Qt::AlignTop, PixelFont(11, true),
           kPart);
    s.Text({240, 193}, QStringLiteral("MAX232"), Qt::AlignHCenter | Qt::AlignTop,
           PixelFont(11, true), kWire);

    const int left = box.left();
    const int right = box.right() + 1;
    s.Pin({left, kRowPcRx}, Side::Left, 14, QStringLiteral("T1OUT"));
    s.Pin({left, kRowPcTx}, Side::Left, 13, QStringLiteral("R1IN"));
    s.NotConnected(s.Pin({left, 210}, Side::Left, 7, QStringLiteral("T2OUT")));
    s.NotConnected(s.Pin({left, 230}, Side::Left, 8, QStringLiteral("R2IN")));
    s.Pin({right, kRowPcRx}, Side::Right, 11, QStringLiteral("T1IN"));
    s.Pin({right, kRowPcTx}, Side::Right, 12, QStringLiteral("R1OUT"));
    s.NotConnected(s.Pin({right, 210}, Side::Right, 10, QStringLiteral("T2IN")));
    s.NotConnected(s.Pin({right, 230}, Side::Right, 9, QStringLiteral("R2OUT")));

    // Supply from the +5 V rail.
    s.Supply(s.Pin({320, box.top()}, Side::Top, 16, QStringLiteral("VCC")));

    // Charge pump: C1 across 1-3, C2 across 4-5, C3 from V+ and C4 from V-
    // to ground; pin 15 to ground.
    const int bottom = box.bottom() + 1;
    const QPoint c1p = s.Pin({152, bottom}, Side::Bottom, 1, QStringLiteral("C1+"));
    const QPoint c1m = s.Pin({176, bottom}, Side::Bottom, 3, QStringLiteral("C1-"));
    const QPoint c2p = s.Pin({202, bottom}, Side::Bottom, 4, QStringLiteral("C2+"));
    const QPoint c2m = s.Pin({226, bottom}, Side::Bottom, 5, QStringLiteral("C2-"));
    const QPoint vplus = s.Pin({256, bottom}, Side::Bottom, 2, QStringLiteral("V+"));
    const QPoint vminus = s.Pin({298, bottom}, Side::Bottom, 6, QStringLiteral("V-"));
    const QPoint ground = s.Pin({330, bottom}, Side::Bottom, 15, QStringLiteral("GND"));

    constexpr int kPump = 276;
    s.Wire({c1p, {c1p.x(), kPump}});
    s.Wire({c1m, {c1m.x(), kPump}});
    s.CapacitorH(c1p.x(), c1m.x(), kPump, -1);
    s.PartLabel({(c1p.x() + c1m.x()) / 2, 285}, QStringLiteral("C1"), QStringLiteral("1µ"));
    s.Wire({c2p, {c2p.x(), kPump}});
    s.Wire({c2m, {c2m.x(), kPump}});
    s.CapacitorH(c2p.x(), c2m.x(), kPump, -1);
    s.PartLabel({(c2p.x() + c2m.x()) / 2, 285}, QStringLiteral("C2"), QStringLiteral("1µ"));
    s.CapacitorV(vplus.x(), vplus.y(), 288, -1);
    s.Ground({vplus.x(), 288});
    s.PartLabel({vplus.x() + 8, 268}, QStringLiteral("C3"), QStringLiteral("1µ"), Qt::AlignLeft);
    s.CapacitorV(vminus.x(), vminus.y(), 288, 1);
    s.Ground({vminus.x(), 288});
    s.PartLabel({vminus.x() + 8, 268}, QStringLiteral("C4"), QStringLiteral("1µ"), Qt::AlignLeft);
    s.Ground(ground);
}

// PC side rows into the converter.
void DrawPcSignals(Sheet& s) {
    s.Wire({{67, kRowPcRx}, {126, kRowPcRx}});
    s.Wire({{67, kRowPcTx}, {126, kRowPcTx}});
    s.Wire({{67, kRowPcGnd}, {88, kRowPcGnd}});
    s.Ground({88, kRowPcGnd});
}

// The drive's service connector, the series resistor and the two clamps.
void DrawDriveSide(Sheet& s) {
    const QRect box(522, 120, 44, 160);
    s.Outline(box);
    s.PartLabel({544, 92}, QStringLiteral("J2"), QStringLiteral("drive port"));
    const struct {
        int number;
        const char* name;
    } pins[] = {{1, "n.c."}, {2, "n.c."}, {3, "TX"},  {4, "RX"},
                {5, "GND"},  {6, "GND"},  {7, "+5V"}, {8, "+5V"}};
    QPoint ends[8];
    for (int i = 0; i < 8; ++i)
        ends[i] = s.Pin({box.left(), 130 + 20 * i}, Side::Left, pins[i].number,
                        QString::fromLatin1(pins[i].name));
    s.NotConnected(ends[0]);
    s.NotConnected(ends[1]);

    // Drive TX -> R2 -> T1IN. D4 holds T1IN, whose pull-up goes to 5 V, at
    // 2.7 V; R2 keeps a drive that idles at 3.3 V from feeding D4 directly.
    s.Wire({{354, kRowPcRx}, {440, kRowPcRx}});
    s.Resistor(440, 496, kRowPcRx);
    s.Wire({{496, kRowPcRx}, ends[2]});
    s.InlineLabel({468, 158}, QStringLiteral("R2"), QStringLiteral("1k"));
    s.Dot({374, kRowPcRx});
    s.Wire({{374, kRowPcRx}, {374, 146}});
    s.Diode({414, 146}, {374, 146}, true);
    s.Wire({{414, 146}, {422, 146}});
    s.Ground({422, 146});
    s.PartLabel({394, 120}, QStringLiteral("D4"), QStringLiteral("2V7"));

    // R1OUT -> R1 -> drive RX, clamped by D3.
    s.Resistor(354, 410, kRowPcTx);
    s.InlineLabel({382, 208}, QStringLiteral("R1"), QStringLiteral("1k"));
    s.Wire({{410, kRowPcTx}, ends[3]});
    s.Dot({436, kRowPcTx});
    s.Diode({436, 232}, {436, kRowPcTx}, true);
    s.Ground({436, 232});
    s.PartLabel({428, 200}, QStringLiteral("D3"), QStringLiteral("2V7"), Qt::AlignRight);

    // Ground pins.
    s.Wire({ends[4], {494, 210}, {494, 230}, ends[5]});
    s.Dot({494, 220});
    s.Wire({{494, 220}, {462, 220}});
    s.Ground({462, 220});

    // +5 V pins: the rail, or the way in for an external supply.
    s.Wire({ends[6], {494, 250}, {494, 270}, ends[7]});
    s.Dot({494, 260});
    s.Wire({{494, 260}, {478, 260}});
    s.Supply({478, 260});
}

// Title, parts list and the supply note, in the free corners.
void DrawNotes(Sheet& s) {
    s.Text({340, 3}, QStringLiteral("PC COM port \u2194 drive terminal adapter"),
           Qt::AlignLeft | Qt::AlignTop, PixelFont(11, true), kWire);
    const struct {
        const char* reference;
        const char* value;
    } parts[] = {{"U1", "MAX232"},          {"C1\u2013C4", "1 \u00b5F"}, {"U2", "78L05"},
                 {"C5, C6", "100 nF"},      {"D1, D2", "1N4148"},        {"J1", "DB-9 female"},
                 {"D3, D4", "Zener 2.7 V"}, {"J2", "drive port"},        {"R1, R2", "1 k\u03a9"},
                 {"JP1", "jumper"}};
    for (int i = 0; i < 10; ++i) {
        const QPoint at(340 + (i % 2) * 124, 22 + (i / 2) * 12);
        s.Text(at, QString::fromUtf8(parts[i].reference), Qt::AlignLeft | Qt::AlignTop,
               PixelFont(9, true), kPart);
        s.Text(at + QPoint(40, 0), QString::fromUtf8(parts[i].value), Qt::AlignLeft | Qt::AlignTop,
               PixelFont(9), kWire);
    }
    s.Paragraph(QRect(8, 254, 128, 56),
                QStringLiteral("JP1 fitted: U2 makes +5\u00a0V from RTS and DTR, which must "
                               "give 7.5\u00a0V or more. Else remove JP1, feed +5\u00a0V to "
                               "J2 pins 7,\u00a08."));
    s.Text({340, 288}, QStringLiteral("All ground symbols are one common GND."),
           Qt::AlignLeft | Qt::AlignTop, PixelFont(9), kNote);
    s.Text({340, 299}, QStringLiteral("D3, D4 keep the drive's lines at 2.7 V or less."),
           Qt::AlignLeft | Qt::AlignTop, PixelFont(9), kNote);
}

QImage Paint() {
    QImage image = painting::Canvas({581, 312}, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Sheet sheet(painter);
    DrawComPort(sheet);
    DrawSupply(sheet);
    DrawPcSignals(sheet);
    DrawConverter(sheet);
    DrawDriveSide(sheet);
    DrawNotes(sheet);
    return image;
}

} // namespace

QImage SchematicPicture() {
    static const QImage picture = Paint();
    return picture;
}

} // namespace resources
