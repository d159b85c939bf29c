# The template po/quelvorn.pot from the sources: the texts of the code and of the pictures (Tr, TrC, TrN, N_,
# NC_, and the kinds TrStatut, NS_, TrBulle, NB_, TrBouton, TrLignes, which carry their translators' note), the
# desktop entry and the AppStream file. Called by the target "pot" and by the test that compares it with each
# catalogue: cmake -DXGETTEXT=... -DSOURCE=... -DFICHIERS=<list of sources> -DSORTIE=... -P extrait.cmake
set(communs --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --package-name=QuelVorn
            --package-version=${VERSION} --msgid-bugs-address=quelvorn@zefscore.fr --copyright-holder=Zefscore)
execute_process(
    COMMAND ${XGETTEXT} ${communs} --language=C++ --keyword=Tr --keyword=TrC:1c,2
            "--keyword=TrStatut:1,\"the status line: capitals A to Z, digits, apostrophe, underscore and blank only, 45 characters at most; the blanks belong to the text\""
            "--keyword=NS_:1,\"the status line: capitals A to Z, digits, apostrophe, underscore and blank only, 45 characters at most; the blanks belong to the text\""
            "--keyword=TrBulle:1,\"a tooltip\"" "--keyword=NB_:1,\"a tooltip\""
            "--keyword=TrBouton:1,\"a button of a question, 100 pixels\""
            "--keyword=TrLignes:1,\"a dialog's text: 246 pixels a line, four lines at most\"" --keyword=TrN:1,2
            --keyword=N_ --keyword=NC_:1c,2 --flag=Tr:1:pass-c-format --files-from=${FICHIERS} -o ${SORTIE}
    WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "xgettext : sources illisibles")
endif()
execute_process(
    COMMAND ${XGETTEXT} ${communs} --join-existing --language=Desktop -o ${SORTIE}
            packaging/fr.zefscore.QuelVorn.desktop.in
    WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "xgettext : entrée de bureau illisible")
endif()
execute_process(
    COMMAND ${XGETTEXT} ${communs} --join-existing -o ${SORTIE} packaging/fr.zefscore.QuelVorn.metainfo.xml
    WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "xgettext : fiche AppStream illisible")
endif()
