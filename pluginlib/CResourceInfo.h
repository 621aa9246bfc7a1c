// CResourceInfo: the file version and the long version text of the current resource file's 'vers' 1, for the
// editors' about boxes. Both texts begin with a blank (standing where the length byte was) and are empty
// when there is no such resource. Editor thread.
#pragma once

class CResourceInfo {
public:
    CResourceInfo();
    virtual ~CResourceInfo() = default;

    void getFileVersion(char* text) const;  // text of 129 bytes at least
    void getCopyright(char* text) const;    // text of 128 bytes at least

private:
    char m_strFileVersion[255] = {};
    char m_strCopyright[128] = {};
};
