#pragma once
#include <QObject>
#include <functional>
#include <memory>

class HamlibRig;

// One thread owns one Hamlib rig and makes every call on it, in the order
// asked, so the user-interface thread never waits for the rig. Jobs answer
// through the given function, which runs on the receiver's thread. When the
// RigThread is destroyed no answer arrives any more; the thread still finishes
// the jobs already asked, closes the rig (a transmitter it keyed goes back to
// receive) and ends on its own, however late a rig that stopped answering lets it.
class RigThread
{
public:
    using Answer = std::function<void(std::function<void()>)>;
    using Job = std::function<void(HamlibRig &rig, const Answer &answer)>;

    explicit RigThread(QObject *receiver);
    RigThread(const RigThread &) = delete;
    RigThread &operator=(const RigThread &) = delete;
    ~RigThread();

    void post(Job job);

    // Waits up to ms for every rig thread to end; false when one is still busy.
    static bool waitForAll(int ms);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
