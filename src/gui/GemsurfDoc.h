#pragma once
// The document: owns the workspace (the whole model), replaces it by a fresh
// one on every File New and hands every model command of the menus to one
// workspace operation. Document files carry no model data: File Open keeps
// the model and only takes the file's name as title; File Save and Save As
// create (or truncate) the chosen file and leave it empty.

#include <QString>

#include <functional>

#include "gui/CmdTarget.h"

class CGemsurfView;
class CWorkspace;

class CGemsurfDoc : public CCmdTarget {
public:
    CGemsurfDoc();
    ~CGemsurfDoc() override;
    CGemsurfDoc(const CGemsurfDoc&) = delete;
    CGemsurfDoc& operator=(const CGemsurfDoc&) = delete;

    // The framework's document steps.
    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);
    // Transfers nothing in either direction.
    void Serialize(bool storing);

    // The workspace: never null after construction.
    CWorkspace* GetWorkspace() const { return m_pWorkspace; }

    void SetView(CGemsurfView* view) { m_pView = view; }
    CGemsurfView* GetView() const { return m_pView; }

    // Path and title ("无标题" until a file is opened or saved).
    const QString& GetPathName() const { return m_PathName; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_Title; }
    void SetDefaultTitle();
    // Called whenever the title changes (the frame shows it).
    void SetTitleListener(std::function<void(const QString&)> listener) { m_TitleListener = std::move(listener); }
    // Called when a file was opened or saved (the recent-file list).
    void SetPathListener(std::function<void(const QString&)> listener) { m_PathListener = std::move(listener); }

    // File Save and Save As.
    void OnFileSave();
    void OnFileSaveAs();
    // Saves under path, asking for a name when path is empty; true when the
    // file was written.
    bool DoSave(const QString& path);

private:
    void SetTitle(const QString& title);

    // Closes the dialogs that edit the current workspace's lights and
    // materials: they go with the workspace.
    void CloseModelDialogs();
    void MapCommands();

    CWorkspace* m_pWorkspace;
    CGemsurfView* m_pView = nullptr;
    QString m_PathName;
    QString m_Title;
    std::function<void(const QString&)> m_TitleListener;
    std::function<void(const QString&)> m_PathListener;
};
