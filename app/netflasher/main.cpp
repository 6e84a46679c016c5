// Netflasher: updates a gateway's microcontroller, main firmware and
// configuration over HTTPS, as the update parameter file written by Tessrix
// says (its path may be given as the first argument).
#include "netflasher/Settings.h"
#include "netflasher/UComon.h"
#include "netflasher/UMain.h"
#include "netflasher/UUserPass.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    nf::TShared shared;
    nf::TFUserPass userPass;
    nf::TFMain mainForm(shared, nf::Load_Settings(), args, &userPass);
    mainForm.show();
    return app.exec();
}
