// "VB:" links of the HTML view: the call text cut into a name and text arguments, and the
// handlers a host lets such links call. A document is outside input, so a link reaches only
// what its host registered by name.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qx::html {

struct LinkCall
{
    QString name;
    // Nothing when the text gives no argument at all.
    std::optional<QStringList> arguments;
};

// Splits a call text ("F(12, Hello)") into name and arguments. Empty arguments are dropped,
// an argument in matching quotes loses them, and a quote left open keeps "," and ")" in it.
LinkCall mParseVBLink(const QString &callText);

class LinkHandlers
{
public:
    // Called with the link's arguments as texts; it checks their number itself.
    using Handler = std::function<void(const QStringList &arguments)>;

    // Names compare ignoring case, as the host's method names did.
    void add(const QString &name, Handler handler);
    void remove(const QString &name);
    bool contains(const QString &name) const;

    // Runs the handler of that name with at most 8 arguments; more than 8 arrive as none. An
    // unknown name does nothing. False when no handler ran.
    bool mCallParentMethod(const QString &name, const std::optional<QStringList> &arguments) const;

    static constexpr int MaxArguments = 8;

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace qx::html
