#pragma once
#include "app_fixture.h"
#include "rigctld.h"

#include <QString>
#include <memory>

// The program with its rig settings pointing at a rig: Hamlib's dummy in
// this process, or a rigctld serving it.
class RigPanelFixture : public AppFixture
{
protected:
    void TearDown() override;
    // Writes RigModel and RigPort and chooses CAT.
    void chooseRig(int model, const QString &port = QString());
    // Starts a rigctld and chooses it.
    void chooseServer();
    // "Control del Transceptor", then waits for the first poll on the panel;
    // false when it did not connect.
    bool connectRig();
    QString setting(const QString &key) const;

    std::unique_ptr<Rigctld> server;
};
