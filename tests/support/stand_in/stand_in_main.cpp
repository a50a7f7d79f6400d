// The callbook services' stand-in on its own, answering from a folder of reply
// files, so that a running program can be pointed at it:
//
//   kjz_stand_in FOLDER [--port N] [--silent]
//
// It prints the settings and the environment variable that lead the program
// to it. Replies by request:
//   HamQTH login (/xml.php?u=...)          hamqth_session.xml
//   HamQTH lookup (/xml.php?...&callsign=C) hamqth_C.xml, else hamqth_notfound.xml
//   QRZ.com login (/xml/current/?username=...) qrz_session.xml
//   QRZ.com lookup (/xml/current/?s=...&callsign=C) qrz_C.xml, else qrz_notfound.xml
// A "/" in a call is "_" in its file name. Anything else is answered 404;
// with --silent nothing is ever answered.
#include "support/https_stand_in.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_quitPipe[2];

void quitOnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_quitPipe[1], &byte, 1);
}

QString replyFile(const HttpsStandIn::Request &r)
{
    const QString service = r.path == QLatin1String("/xml.php")         ? QStringLiteral("hamqth")
                            : r.path == QLatin1String("/xml/current/") ? QStringLiteral("qrz")
                                                                         : QString();
    if (service.isEmpty())
        return QString();
    const QString call = r.queryValue(QStringLiteral("callsign")).trimmed().toUpper();
    if (call.isEmpty())
        return service + "_session.xml";
    return service + '_' + QString(call).replace('/', '_') + ".xml";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("HTTPS stand-in of the HamQTH and QRZ.com XML services.");
    options.addHelpOption();
    options.addPositionalArgument("folder", "Folder of the reply files.");
    options.addOption({"port", "Port on 127.0.0.1 (any free one when not given).", "port", "0"});
    options.addOption({"silent", "Accept requests but never answer them."});
    options.process(app);
    if (options.positionalArguments().size() != 1) {
        options.showHelp(2);
    }
    const QDir folder(options.positionalArguments().first());
    if (!folder.exists()) {
        std::fprintf(stderr, "No such folder: %s\n", qPrintable(folder.path()));
        return 2;
    }
    const bool silent = options.isSet("silent");

    HttpsStandIn service(HttpsStandIn::Certificate::Trusted, quint16(options.value("port").toUInt()));
    if (service.port() == 0)
        return 1;
    service.setResponder([folder, silent](const HttpsStandIn::Request &r) {
        std::fprintf(stderr, "%s %s\n", qPrintable(r.path), qPrintable(r.queryValue("callsign")));
        HttpsStandIn::Reply reply;
        reply.silent = silent;
        QString name = replyFile(r);
        if (!name.isEmpty() && !folder.exists(name) && name.endsWith(".xml") && !name.endsWith("_session.xml"))
            name = name.left(name.indexOf('_')) + "_notfound.xml";
        QFile file(folder.filePath(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            return HttpsStandIn::Reply{404, "<html><body>Not found</body></html>", "text/html"};
        reply.body = file.readAll();
        return reply;
    });

    if (::pipe(g_quitPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_quitPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, quitOnSignal);
        std::signal(SIGTERM, quitOnSignal);
    }
    std::printf("UrlHamQTH=%s\nUrlQRZ=%s\nKJZ_CA_FILE=%s\n", qPrintable(service.baseUrl()),
                qPrintable(service.baseUrl()), qPrintable(HttpsStandIn::caFile()));
    std::fflush(stdout);
    return app.exec();
}
