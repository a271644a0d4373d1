// The top-level window of a form: the menu bar above the form's client area.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

class TForm;

class TFormWindow : public QWidget
{
public:
    TFormWindow(TForm& Form, QWidget& Client);
    ~TFormWindow() override;
    QVBoxLayout& Layout() { return FLayout; }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    TForm& FForm;
    QWidget& FClient;
    QVBoxLayout FLayout;
};
