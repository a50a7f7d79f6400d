#include "radio/omnirig/omnirig.h"

#include "radio/omnirig/hamlib_rig.h"
#include "radio/omnirig/rig_thread.h"

int TOmniRigX::ReportedVersion = 0x0114;

namespace {
// Runs done on the user-interface thread with the error, when there is a done.
RigThread::Job write(std::function<QString(HamlibRig &)> call, TRigX::Done done)
{
    return [call = std::move(call), done = std::move(done)](HamlibRig &rig, const RigThread::Answer &answer) {
        const QString error = call(rig);
        if (done)
            answer([done, error] { done(error); });
    };
}
} // namespace

TRigX::TRigX(RigThread *thread, QObject *parent)
    : QObject(parent)
    , m_thread(thread)
{
}

void TRigX::SetMode(int bit, Done done)
{
    m_thread->post(write([bit](HamlibRig &rig) { return rig.setMode(bit); }, std::move(done)));
}

void TRigX::SetTx(int state, Done done)
{
    m_thread->post(write([state](HamlibRig &rig) { return rig.setTransmit(state); }, std::move(done)));
}

void TRigX::SetSimplexMode(qint64 hz, Done done)
{
    m_thread->post(write([hz](HamlibRig &rig) { return rig.setSimplex(hz); }, std::move(done)));
}

void TRigX::RequestTx(std::function<void(int, const QString &)> answerTo)
{
    m_thread->post([answerTo = std::move(answerTo)](HamlibRig &rig, const RigThread::Answer &answer) {
        int state = 0;
        const QString error = rig.transmit(state);
        answer([answerTo, state, error] { answerTo(state, error); });
    });
}

bool TRigX::Poll(Done done)
{
    if (m_polling)
        return false;
    m_polling = true;
    m_thread->post([this, done = std::move(done)](HamlibRig &rig, const RigThread::Answer &answer) {
        qint64 hz = 0;
        int mode = 0;
        QString error = rig.frequency(hz);
        if (error.isEmpty())
            error = rig.mode(mode);
        // Runs on the user-interface thread only while this object lives.
        answer([this, done, hz, mode, error] {
            m_polling = false;
            if (error.isEmpty()) {
                m_freq = hz;
                m_mode = mode;
            }
            if (done)
                done(error);
        });
    });
    return true;
}

TOmniRigX::TOmniRigX(const RigTarget &target, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_thread(std::make_unique<RigThread>(this))
{
    Rig1 = new TRigX(m_thread.get(), this);
}

TOmniRigX::~TOmniRigX() = default;

void TOmniRigX::Connect(TRigX::Done done)
{
    const RigTarget target = m_target;
    m_thread->post(write([target](HamlibRig &rig) { return rig.open(target); }, std::move(done)));
}
