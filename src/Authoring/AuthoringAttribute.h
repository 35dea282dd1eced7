#pragma once

// The base of the attributes that only the authoring tools read; the running app uses them for nothing.
class AuthoringAttribute {
public:
    virtual ~AuthoringAttribute() = default;

    // Whether the attribute applies to a list as a whole rather than to each of its elements.
    bool ApplyToList() const { return _applyToList; }

protected:
    explicit AuthoringAttribute(bool applyToList = false) : _applyToList(applyToList) { }

private:
    bool _applyToList { false };
};
