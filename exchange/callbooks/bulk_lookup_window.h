#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class BulkLookup;
class GridModel;
class QLabel;
class QProgressBar;

// "Importando" of "Descarga Masiva de DB": on top of the program and modal to
// it while the lookup runs, closed when it ends.
class TForm47 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm47(QWidget *parent = nullptr);

    // Handed over at start: the log's cells, and where a looked-up locator is shown.
    GridModel *log = nullptr;
    std::function<void(const QString &locator)> muestraLocator;
    ~TForm47() override;

    void FormShow();
    void descargas();

    QLabel *Label1 = nullptr; // "Procesando espere..."
    QLabel *Label2 = nullptr; // "Si el proceso no avanza compruebe su conexión a Internet."
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<BulkLookup> m_lookup;
};

extern TForm47 *Form47;
