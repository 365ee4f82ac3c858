#include "app/program.h"
#include "app/qt/qt_desktop.h"

// The program with its desktop front end; the kelvora program hands over to it to
// show the tray or draw its pictures.
int main(int argc, char** argv) {
    return kelvora::RunProgram(argc, argv, kelvora::RunQtDesktop);
}
