#pragma once
#include "radio/omnirig/rig_target.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class RigThread;

// The first rig of the rig-control client. Reads of frequency and mode give
// the latest poll's values; writes return at once and run on the rig's thread
// in the order asked, then done hears the empty text or the reason of a failure.
class TRigX : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &error)>;

    qint64 Freq() const { return m_freq; }
    int Mode() const { return m_mode; }
    void SetMode(int bit, Done done = {});
    // RigBit::Tx keys the transmitter, RigBit::Rx returns it to receive.
    void SetTx(int state, Done done = {});
    // The transmit state, read from the rig: answer hears RigBit::Rx or RigBit::Tx.
    void RequestTx(std::function<void(int state, const QString &error)> answer);
    // Tunes receive and transmit alike to hz.
    void SetSimplexMode(qint64 hz, Done done = {});
    // Reads frequency and mode; done runs once both are in (Freq and Mode then
    // give them). False, and nothing asked, while an earlier poll is still out.
    bool Poll(Done done);

private:
    friend class TOmniRigX;
    explicit TRigX(RigThread *thread, QObject *parent);
    RigThread *m_thread;
    qint64 m_freq = 0;
    int m_mode = 0;
    bool m_polling = false;
};

// The rig-control client, on Hamlib. Destroying it drops every pending answer
// and leaves the rig's thread to close the rig after what was already asked.
class TOmniRigX : public QObject
{
    Q_OBJECT
public:
    explicit TOmniRigX(const RigTarget &target, QObject *parent = nullptr);
    ~TOmniRigX() override;

    // Opens the configured rig; done hears the empty text or the reason.
    void Connect(TRigX::Done done);
    int InterfaceVersion() const { return ReportedVersion; }
    // What InterfaceVersion answers for every client.
    static int ReportedVersion;

    TRigX *Rig1 = nullptr;
    std::function<void()> OnRigTypeChange;
    std::function<void()> OnStatusChange;
    std::function<void()> OnParamsChange;

private:
    RigTarget m_target;
    std::unique_ptr<RigThread> m_thread;
};
