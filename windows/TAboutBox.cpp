/*
 * Builds the About dialog by hand with fixed pixel positions. It has a white background, the top
 * kPictureRows rows of the notice picture at full width in the corner, a version line and a
 * platform line, and an OK button that is the default and closes the dialog as accepted.
 */
#include "windows/TAboutBox.h"

#include "resources/Pictures.h"
#include "version/Version.h"
#include "windows/base/Vcl.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

vcl::FormSlot<TAboutBox> AboutBox;

namespace {

// The frame shows the picture from its top-left corner and cuts it off
// below this row.
constexpr int kPictureRows = 89;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("关于程序 Vornik"));
    setWindowIcon(resources::ProgramIcon());
    // Auto-fill with a white Window colour paints the whole client area white, including what lies
    // below the picture.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    const QImage picture = resources::NoticePicture();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The image itself is cut to 89 rows, so the label's geometry matches the part that is shown.
    Image1->setPixmap(QPixmap::fromImage(picture.copy(0, 0, picture.width(), kPictureRows)));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setGeometry(0, 0, picture.width(), kPictureRows);

    // The labels lie on the picture's lower rows; they draw no background.
    //: %1 is the program's version, such as 1.4.2.
    Label1 =
        NewLabel(this, "Label1", tr("版本: %1 rev 8").arg(QStringLiteral(VORNIK_VERSION)), 104, 80);
    Label2 = NewLabel(this, "Label2",
                      tr("支持操作平台: Microsoft Windows 95/98/ME/NT/2000/XP/WinE Supported"), 104,
                      104);

    OKButton = new QPushButton(tr("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(495, 140, 75, 25);
    SetDefaultButton(OKButton);
    connect(OKButton, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { OKButtonClick(); }); });

    // 575 by 169 leaves a 5-pixel margin beyond the button, which ends at 570 across and 165 down.
    SetClientSize(575, 169);
}

void TAboutBox::OKButtonClick() {
    done(QDialog::Accepted);
}
