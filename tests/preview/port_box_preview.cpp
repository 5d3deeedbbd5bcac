// The main window on a fixture sysfs tree with two USB adapters and a PCI
// UART, its port drop-down open, so that a person, or a screenshot under
// Xvfb, sees how the ports are told apart (the box's tool tip shows when the
// mouse rests on it). Runs until the window is closed.
#include "app/Application.h"
#include "app/TMainForm.h"
#include "tests/support/FakeSysfs.h"

#include <QComboBox>
#include <QTimer>

#include <linux/serial_core.h>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    FakeSysfs sysfs;
    sysfs.AddUsb(FakeSysfs::Ftdi());
    sysfs.AddStableName("by-id", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
    sysfs.AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-3"));
    sysfs.AddUart("ttyS4", "serial", PORT_16C950, true);

    StartupOptions options;
    options.sysfsTtyRoot = sysfs.TtyRoot();
    options.devRoot = sysfs.DevRoot();
    CreateForms(options);
    MainForm->ShowMain();
    QTimer::singleShot(800, [] { MainForm->cbPort->showPopup(); });
    const int code = app.exec();
    DestroyForms();
    return code;
}
