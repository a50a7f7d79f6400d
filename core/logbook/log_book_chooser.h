#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;
class QTimer;
class TTrayIcon;

// "Abrir Libro de Guardia": lists, opens, creates and deletes log books.
class TForm19 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm19(QWidget *parent = nullptr);

    void FormShow();
    // Refills the list from the parameters files in "logs".
    void listaLogs();
    void ListBox1Click();
    void ListBox1DblClick();
    void SpeedButton1Click(); // "&Abrir Log"
    void SpeedButton3Click(); // "C&rear nuevo log"
    void SpeedButton2Click(); // "&Eliminar"
    void Button2Click();      // "Importa Nube"
    void Button3Click();      // "Importa PC"
    void Timer1Timer();
    void FormCloseQuery();

    QListWidget *ListBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString selected() const;
};

extern TForm19 *Form19;
