// A second process for the concurrency test: writes "<prefix><n>" = n, n = 0 .. count-1,
// under HKEY_CURRENT_USER\<key>, taking its settings folder from the environment it inherits.
#include <platform/registry/Registry.h>

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace qx::platform::registry;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: registry_writer <key> <prefix> <count>\n", stderr);
        return 2;
    }
    const int count = args[3].toInt();
    for (int n = 0; n < count; ++n) {
        if (writeValue(CurrentUser, args[1], args[2] + QString::number(n), Value::dword(quint32(n)))
            != Status::Ok) {
            std::fprintf(stderr, "write %d failed\n", n);
            return 1;
        }
    }
    return 0;
}
