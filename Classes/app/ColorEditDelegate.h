#pragma once

class ColorEdit;

// What a screen hears of an edit on its on-screen keypad, in this order: begin when the
// keypad opens, text changed after every key but the return key, then return and end when it
// closes. The delegate also keeps the field it serves.
class ColorEditDelegate {
public:
    virtual ~ColorEditDelegate() = default;
    virtual void colorEditEditingDidBegin(ColorEdit*) {}
    virtual void ColorEditEditingDidEnd(ColorEdit*) {}
    virtual void colorEditTextChanged(ColorEdit*) {}
    virtual void colorEditReturn(ColorEdit* edit) = 0;
    virtual ColorEdit* getDelegate() const { return m_delegate; }
    virtual void setDelegate(ColorEdit* edit) { m_delegate = edit; }

private:
    ColorEdit* m_delegate = nullptr;
};
