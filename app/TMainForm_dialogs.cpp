// Menu items that open the adaptive parameter and defect windows. The
// adaptive items empty the main console once their window has closed; the
// defect items leave it as it is (the items' data says which).
#include "app/TMainForm.h"
#include "windows/TForm15.h"
#include "windows/TForm16.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tadaptiv_sbros.h"
#include "windows/Tadaptiv_smechenie.h"
#include "windows/Tsector.h"
#include "windows/base/Vcl.h"

#include <QAction>

#include <utility>

void TMainForm::N32Click() {
    ShowWindowItem("N32Click", adaptiv_sbros);
}

void TMainForm::N33Click() {
    ShowWindowItem("N33Click", adaptiv_smechenie);
}

void TMainForm::N34Click() {
    ShowWindowItem("N34Click", nullptr);
}

void TMainForm::N35Click() {
    ShowWindowItem("N35Click", adaptiv_nastr);
}

void TMainForm::Rending1Click() {
    ShowWindowItem("Rending1Click", sector);
}

void TMainForm::N39Click() {
    ShowWindowItem("N39Click", Form15);
}

void TMainForm::N40Click() {
    ShowWindowItem("N40Click", Form16);
}
