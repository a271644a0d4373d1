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
    // The client area's widget, under the menu bar.
    QWidget& Client() { return FClient; }
    static TFormWindow& Of(TForm& Form);

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    TForm& FForm;
    QWidget& FClient;
    QVBoxLayout FLayout;
};
