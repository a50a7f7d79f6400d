#pragma once
#include "log_book_fixture.h"

#include <QByteArray>
#include <functional>

class ImportPreviewWindow;
class QWidget;

// An open log book, and what an operator does to move QSOs in and out of it.
class ExchangeTest : public LogBookTest
{
protected:
    void SetUp() override;
    // Lets events run until the condition holds; false when it has not after ms.
    static bool espera(const std::function<bool()> &condicion, int ms = 10000);
    static void clic(QWidget *w);
    // A file of the test's own in the program folder; its path.
    QString fichero(const QString &nombre, const QByteArray &bytes) const;
    QByteArray contenido(const QString &ruta) const;
    // The menu item with the file chosen in its dialog; true once the preview shows.
    bool abreAdif(const QString &ruta);
    bool abreCabrillo(const QString &ruta);
    // "&Importar Contactos seleccionados"; true once both windows have closed.
    bool importa(ImportPreviewWindow *vista);
    // The log's QSO rows.
    static QList<QStringList> qsos();
};
