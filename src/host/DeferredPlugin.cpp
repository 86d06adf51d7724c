/*
 * Stands in for a plug-in on its channel until the first call, then loads its library, makes the
 * real plug-in and passes calls on to it. Calls go through load, which does its work once and
 * afterwards only reports the outcome. A failure's reason is kept, so later calls get the same
 * answer.
 */
#include "DeferredPlugin.h"

#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace corvane::host {

DeferredPlugin::DeferredPlugin(engine::PluginRegistrar &registrar, QStringList candidates, QByteArray entry)
    : m_registrar(registrar)
    , m_candidates(std::move(candidates))
    , m_entry(std::move(entry))
{ }

// The plug-in goes first; its code stays loaded with the library.
DeferredPlugin::~DeferredPlugin() = default;

void DeferredPlugin::registerWith(
    engine::PluginRegistrar *registrar, const std::string &channel, QStringList candidates, QByteArray entry)
{
    if (!registrar)
        return;
    auto plugin = std::make_shared<DeferredPlugin>(*registrar, std::move(candidates), std::move(entry));
    registrar->addMethodCallDelegate(
        std::move(plugin), std::make_shared<engine::MethodChannel>(registrar->messenger(), channel));
}

bool DeferredPlugin::load()
{
    if (m_tried)
        return m_plugin != nullptr;
    // Set before the attempt, so a failure is final: later calls do not search the paths again.
    m_tried = true;
    QString reason;
    for (const QString &path : std::as_const(m_candidates)) {
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the library, so the plug-in's code stays in place
        // after this local is gone.
        QLibrary library(path);
        if (!library.load()) {
            reason = library.errorString();
            continue;
        }
        auto create = reinterpret_cast<CreatePlugin>(library.resolve(m_entry.constData()));
        if (!create) {
            reason = library.errorString();
            continue;
        }
        m_plugin.reset(create(&m_registrar));
        if (m_plugin)
            return true;
        reason = QStringLiteral("%1 made no plug-in").arg(QString::fromLatin1(m_entry));
    }
    // The last recorded reason wins, and a path that does not exist records none: if the first
    // candidate fails to load and the second is absent, the first one's error is reported.
    m_failure = reason.isEmpty() ? QStringLiteral("library not found") : reason;
    qWarning().noquote() << "A plug-in's library could not be loaded:" << m_failure;
    return false;
}

void DeferredPlugin::handleMethodCall(const engine::MethodCall &call, engine::MethodResult result)
{
    if (!load()) {
        result.error("plugin-unavailable", m_failure.toStdString());
        return;
    }
    m_plugin->handleMethodCall(call, std::move(result));
}

void DeferredPlugin::detachFromEngine(engine::PluginRegistrar *registrar)
{
    if (m_plugin)
        m_plugin->detachFromEngine(registrar);
}

} // namespace corvane::host
