#pragma once
// Translation of a whole window (module modTRADUCAO), member by member through Qt's property
// system, so that no list of controls is needed.

#include <QList>

class QWidget;

/// The window's controls in the window's order: its child widgets in the order they were created
/// (the order of the .ui form), each followed by the widgets inside it when it is a plain
/// container (a QWidget, QFrame or QGroupBox as such). Widgets that are windows of their own, and
/// the inner parts of other widgets, are not controls of the window.
QList<QWidget*> ControlesDaJanela(QWidget* janela);

/// Translates the window in place with Traduz, passing the window's objectName (frmCONFIG) as the
/// window name: first its title, then for each control in the window's order its "Caption", its
/// "ToolTipText" and, for a korBOTAO only, its "Text". A member is read and written by name as a
/// Qt property; where a control declares none of that name, a QLabel's text stands as its Caption
/// and any widget's tool tip as its ToolTipText; other controls lack the member and are passed
/// over. Empty members are not looked up. A member that cannot be written keeps its text and the
/// walk goes on. Text boxes and lists are never touched. Does nothing in Portuguese.
void TraduzForm(QWidget* janela);
