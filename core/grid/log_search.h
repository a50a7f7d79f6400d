#pragma once
class TForm1;

// The call search box Edit6 and its list ListBox1 of the main window.
void connectSearchBox(TForm1 *form);
