// The PSKReporter reporting library: the three calls the program makes, and
// what the library does behind them (reports gathered and sent as IPFIX over
// UDP at most every five minutes, templates at start and hourly). Nothing here
// waits on the network: the host is resolved in the background and datagrams
// go out without blocking.
#pragma once

#include <QObject>
#include <QString>

class ReporterSession;

class PskReporter : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        int sendIntervalMs = 5 * 60 * 1000;
        int templateIntervalMs = 60 * 60 * 1000;
        int maxDatagramBytes = 1400;
        int firstDatagramsWithTemplates = 3;
    };

    static PskReporter &instance();
    // For sessions started from now on.
    void setTiming(const Timing &timing) { timing_ = timing; }
    const Timing &timing() const { return timing_; }

    // False at once for an empty host or a port that is not one; a host that
    // does not resolve is told later by initializationFailed.
    bool initialize(const QString &host, const QString &port);
    // False when reporting is not started or a block lacks its keys or values.
    bool seenCallsign(const QString &remote, const QString &local, int flags);
    // Sends what is pending (once the host is known) and stops.
    void uninitialize();
    bool started() const;

signals:
    void initializationFailed();

private:
    friend class ReporterSession;
    PskReporter() = default;
    Timing timing_;
    ReporterSession *session_ = nullptr;
};

bool ReporterInitialize(const QString &host, const QString &port);
bool ReporterSeenCallsign(const QString &remote, const QString &local, int flags);
void ReporterUninitialize();
