#pragma once
#include <QObject>
#include <QString>
#include <functional>

class LogBook;
class QAction;
class TStatusBar;

// The backups of every log book: to the club's server and back, and to a ZIP
// archive on disk and back.
class Backups : public QObject
{
public:
    struct Window
    {
        LogBook *libro = nullptr;
        TStatusBar *status = nullptr;
        QAction *master = nullptr;            // "Master": enabled again after a restore
        std::function<bool()> clubConnected;  // logged in to the club's server
        // Opens the open log book again from its parameters file once its files were replaced.
        std::function<void(const QString &parameters)> reopen;
    };

    Backups(Window window, QObject *parent);

    void uploadToClub();      // "Guardar Copia de Seguridad en Servidor KJZ"
    void downloadFromClub();  // "Descargar Copia de Seguridad del Servidor del KJZ"
    void createArchive();     // "Crear Copia de Seguridad de todo"
    void restoreArchive();    // "Recuperar Copia de Seguridad"

private:
    bool saveOpenLogBook();

    Window m_window;
    bool m_uploading = false;
};
