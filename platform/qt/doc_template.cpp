/*
 * Holds the one document and frame of a single-document program: OpenDocumentFile makes both
 * through the factories on first use, then starts a new document or opens a file in it. A failure
 * tears down the pair only when that call made it, and teardown tells m_onFrameGone before
 * deleting. Once made, the frame's commands run through the view, document, frame and application
 * in turn, and document title changes update the caption.
 */
#include "platform/qt/doc_template.h"
#include "platform/win/app_resources.h"

#include "platform/qt/frame_wnd.h"
#include "platform/qt/view.h"
#include "platform/win/document.h"

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, DocumentFactory makeDocument,
                                       FrameFactory makeFrame)
    : m_nIDResource(nIDResource), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    DestroyDocumentAndFrame();
}

CFrameWnd* CSingleDocTemplate::GetFrame() const {
    return m_pFrame.data();
}

std::string CSingleDocTemplate::GetDocString(int nField) const {
    return AfxStringField(m_nIDResource, nField);
}

bool CSingleDocTemplate::CreateDocumentAndFrame() {
    // A missing factory, or one returning null, fails before any frame is made.
    m_pDocument = m_makeDocument ? m_makeDocument() : nullptr;
    if (!m_pDocument)
        return false;
    m_pFrame = m_makeFrame ? m_makeFrame(m_pDocument.get()) : nullptr;
    // A frame that fails LoadFrame is torn down with the document, leaving both null.
    if (!m_pFrame || !m_pFrame->LoadFrame(m_nIDResource)) {
        DestroyDocumentAndFrame();
        return false;
    }
    ConnectRoute();
    // The caption follows the document's title.
    QPointer<CFrameWnd> guard(m_pFrame);
    CDocument* doc = m_pDocument.get();
    // The QPointer guard turns the callback into nothing once the frame is deleted.
    doc->m_onTitleChanged = [guard, doc] {
        if (guard)
            guard->OnUpdateFrameTitle(doc->GetTitle());
    };
    if (m_onFrameMade)
        m_onFrameMade(m_pFrame);
    return true;
}

void CSingleDocTemplate::ConnectRoute() {
    // The view first when it answers commands, then document, frame, application.
    std::vector<CCmdTarget*> route;
    // The view may stand inside a window of its own (with its scroll bars).
    QWidget* shown = m_pFrame->GetViewWidget();
    CCmdTarget* view = dynamic_cast<CCmdTarget*>(shown);
    // When the central widget is a container, the view is looked for among its children.
    if (!view && shown)
        view = shown->findChild<CView*>();
    if (view)
        route.push_back(view);
    route.push_back(m_pDocument.get());
    route.push_back(m_pFrame);
    if (m_pAppTarget)
        route.push_back(m_pAppTarget);
    m_pFrame->SetCommandRoute(route);
}

void CSingleDocTemplate::CloseAllDocuments() {
    DestroyDocumentAndFrame();
}

void CSingleDocTemplate::DestroyDocumentAndFrame() {
    if (m_pFrame) {
        // Listeners are told while the frame still exists; the frame, made with a pointer to the
        // document, is deleted before the document.
        if (m_onFrameGone)
            m_onFrameGone(m_pFrame);
        delete m_pFrame.data();
        m_pFrame = nullptr;
    }
    m_pDocument.reset();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName) {
    bool created = false;
    // An existing document is reused: a later call opens into it without a new frame.
    if (!m_pDocument) {
        if (!CreateDocumentAndFrame())
            return nullptr;
        created = true;
    }
    CDocument* doc = m_pDocument.get();
    if (!lpszPathName) {
        if (!doc->OnNewDocument()) {
            if (created)
                DestroyDocumentAndFrame();
            return nullptr;
        }
        std::string name = GetDocString(1);
        // Field 1 of the template's string names a new document; when empty, the untitled string
        // is used.
        doc->SetTitle(name.empty() ? AfxLoadString(AFX_IDS_UNTITLED) : name);
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            if (created)
                DestroyDocumentAndFrame();
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    // Only a frame made in this call is shown here.
    if (created)
        m_pFrame->show();
    return doc;
}
