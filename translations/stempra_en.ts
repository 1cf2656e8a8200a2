<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>AboutBox</name>
    <message>
        <source>Stempra 3 - © 2026 www.stempra.example</source>
        <translation>Stempra 3 - © 2026 www.stempra.example</translation>
    </message>
    <message>
        <source>Novità della versione 3.0:</source>
        <translation>What&apos;s new in version 3.0:</translation>
    </message>
    <message>
        <source>Interfaccia migliorata:

Ora è possibile ingrandire la finestra principale.
Anteprima a tutto schermo e più efficace.
Toolbar laterale più piccola, maggiore visibilità.
Livello di trasparenza del testo regolabile.
Dimensione massima testo aumentata.
Algoritmo di rotazione testo migliorato
Risolti &quot;Bugs&quot; delle barre di scorrimento
</source>
        <translation>Improved interface:

The main window can now be enlarged.
Full-screen preview, more effective.
Smaller side toolbar, better visibility.
Adjustable text transparency.
Larger maximum text size.
Improved text rotation
Fixed &quot;bugs&quot; in the scroll bars
</translation>
    </message>
    <message>
        <source>                                        VOGLIO RINGRAZIARE
                                         -----------------------------

[www.qt.io] per le finestre e la grafica
[libjpeg-turbo.org] per i JPEG veloci
[Liberation Fonts] per i caratteri liberi
[GoogleTest] per le prove automatiche
[www.debian.org] per il sistema su cui è costruito

[Grazie a tutti quelli che hanno provato Stempra!]
</source>
        <translation>                                        MANY THANKS TO
                                         -----------------------------

[www.qt.io] for the windows and graphics
[libjpeg-turbo.org] for fast JPEGs
[Liberation Fonts] for the free fonts
[GoogleTest] for the automated tests
[www.debian.org] for the system it is built on

[Thanks to everyone who has tried Stempra!]
</translation>
    </message>
    <message>
        <source>Questo messaggio non apparirà più.</source>
        <translation>This message will not appear again.</translation>
    </message>
</context>
<context>
    <name>FolderSigning</name>
    <message>
        <source>Seleziona la cartella in cui vuoi che le immagini siano firmate</source>
        <translation>Select the folder whose pictures you want to sign</translation>
    </message>
    <message numerus="yes">
        <source>Metadati danneggiati in %n foto: le copie tengono solo quelli leggibili.</source>
        <translation>
            <numerusform>Damaged metadata in %n photo: its copy keeps only the readable part.</numerusform>
            <numerusform>Damaged metadata in %n photos: their copies keep only the readable part.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KovalinHost</name>
    <message>
        <source>Impossibile avviare Stempra: manca la libreria della barra di avanzamento &quot;%1&quot; (%2).

Cercata nella cartella:
%3

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the progress bar library &quot;%1&quot; (%2) is missing.

Looked for in the folder:
%3

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Impossibile avviare Stempra: il file
%1
non è la libreria della barra di avanzamento attesa (%2).

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the file
%1
is not the expected progress bar library (%2).

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Impossibile avviare Stempra: la libreria della barra di avanzamento
%1
non si può caricare (%2).

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the progress bar library
%1
cannot be loaded (%2).

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Overflow</translation>
    </message>
    <message>
        <source>Divisione per zero</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>Tipo non corrispondente</source>
        <translation>Type mismatch</translation>
    </message>
    <message>
        <source>Variabile oggetto non impostata</source>
        <translation>Object variable not set</translation>
    </message>
    <message>
        <source>Proprietà o metodo non supportati dall&apos;oggetto</source>
        <translation>Object doesn&apos;t support this property or method</translation>
    </message>
    <message>
        <source>Errore %1</source>
        <translation>Error %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Stempra 3.0 - www.stempra.example</source>
        <translation>Stempra 3.0 - www.stempra.example</translation>
    </message>
    <message>
        <source>Carica singola immagine</source>
        <translation>Open a single picture</translation>
    </message>
    <message>
        <source>Salva immagine firmata</source>
        <translation>Save signed picture</translation>
    </message>
    <message>
        <source>Firma un&apos;intera cartella</source>
        <translation>Sign a whole folder</translation>
    </message>
    <message>
        <source>Modifica firma</source>
        <translation>Edit signature</translation>
    </message>
    <message>
        <source>Effetti sul testo</source>
        <translation>Text effects</translation>
    </message>
    <message>
        <source>Cornice</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>www.stempra.example</source>
        <translation>www.stempra.example</translation>
    </message>
    <message>
        <source>Carattere:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Puoi usare le frecce di direzione Su/Giù per scorrere i caratteri</source>
        <translation>You can use the Up and Down arrow keys to go through the fonts</translation>
    </message>
    <message>
        <source>C</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Corsivo</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>S</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Sottolineato</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Colore testo</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>Effetto ombra</source>
        <translation>Shadow effect</translation>
    </message>
    <message>
        <source>Dimensione</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Trasparenza</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Rotazione 0°</source>
        <translation>Rotation 0°</translation>
    </message>
    <message>
        <source>Dimensione:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Colore cornice</source>
        <translation>Frame color</translation>
    </message>
    <message>
        <source>Applica cornice</source>
        <translation>Apply frame</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Metadati</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Apri un&apos;immagine</source>
        <translation>Open picture...</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Firma un&apos; intera cartella</source>
        <translation>Sign a whole folder...</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>___________________</source>
        <translation>___________________</translation>
    </message>
    <message>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Cambia colore</source>
        <translation>Change color</translation>
    </message>
    <message>
        <source>Ombra</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Adatta la firma a ogni immagine</source>
        <translation>Fit the signature to each picture</translation>
    </message>
    <message>
        <source>Copia fedele all&apos;originale</source>
        <translation>Faithful copy of the original</translation>
    </message>
    <message>
        <source>Rimuovi i metadati (EXIF, IPTC, XMP)</source>
        <translation>Remove metadata (EXIF, IPTC, XMP)</translation>
    </message>
    <message>
        <source>Rimuovi la posizione GPS</source>
        <translation>Remove GPS location</translation>
    </message>
    <message>
        <source>Scrivi il copyright (testo della firma)</source>
        <translation>Write copyright (signature text)</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Rotazione %1°</source>
        <translation>Rotation %1°</translation>
    </message>
    <message>
        <source>Apri immagine</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Salva singola immagine</source>
        <translation>Save single picture</translation>
    </message>
    <message>
        <source>Firma intera cartella</source>
        <translation>Sign whole folder</translation>
    </message>
    <message>
        <source>Crea cornice</source>
        <translation>Create frame</translation>
    </message>
    <message>
        <source>Guida in linea</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Informazioni sul programma</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>Esci dal programma</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Fare Click per Anteprima</source>
        <translation>Click for preview</translation>
    </message>
    <message>
        <source>Modifica testo</source>
        <translation>Edit text</translation>
    </message>
    <message>
        <source>Copia fedele non possibile: l&apos;immagine non viene da un file; salvata con la codifica normale.</source>
        <translation>Faithful copy not possible: the picture does not come from a file; saved with normal encoding.</translation>
    </message>
    <message>
        <source>La guida in linea &quot;%1&quot; non è stata trovata.</source>
        <translation>The help page &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Impossibile aprire la guida in linea &quot;%1&quot;.</source>
        <translation>Cannot open the help page &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Immagini (*.jpg)</source>
        <translation>Pictures (*.jpg)</translation>
    </message>
    <message>
        <source>Tutti i files (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Carica un&apos;immagine</source>
        <translation>Open a picture</translation>
    </message>
    <message>
        <source>Interrompere la firma della cartella?</source>
        <translation>Stop signing the folder?</translation>
    </message>
    <message>
        <source>%1 (e altre %2)</source>
        <translation>%1 (and %2 more)</translation>
    </message>
    <message>
        <source>La firma non si vede per intero su questa immagine</source>
        <translation>The signature does not show in full on this picture</translation>
    </message>
    <message>
        <source>Memoria insufficiente per disegnare la firma.</source>
        <translation>Not enough memory to draw the signature.</translation>
    </message>
    <message>
        <source>Memoria insufficiente per applicare la cornice.</source>
        <translation>Not enough memory to apply the frame.</translation>
    </message>
</context>
<context>
    <name>ProblemText</name>
    <message>
        <source>non c&apos;è nessuna immagine</source>
        <translation>there is no picture</translation>
    </message>
    <message>
        <source>esiste già una cartella con questo nome</source>
        <translation>a folder with this name already exists</translation>
    </message>
    <message>
        <source>memoria insufficiente</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>compressione non riuscita</source>
        <translation>compression failed</translation>
    </message>
    <message>
        <source>la firma non si può applicare</source>
        <translation>the signature cannot be applied</translation>
    </message>
    <message>
        <source>spazio su disco esaurito</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>la cartella non esiste</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>accesso negato</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>impossibile creare il file</source>
        <translation>the file cannot be created</translation>
    </message>
    <message>
        <source>errore di scrittura</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>la copia esiste già</source>
        <translation>the copy already exists</translation>
    </message>
    <message>
        <source>la firma esce dall&apos;immagine</source>
        <translation>the signature goes beyond the picture</translation>
    </message>
    <message>
        <source>il file non è un JPEG</source>
        <translation>the file is not a JPEG</translation>
    </message>
    <message>
        <source>il file usa la codifica aritmetica</source>
        <translation>the file uses arithmetic coding</translation>
    </message>
    <message>
        <source>il file ha %1 bit per campione</source>
        <translation>the file has %1 bits per sample</translation>
    </message>
    <message>
        <source>il file è un JPEG senza perdita (lossless)</source>
        <translation>the file is a lossless JPEG</translation>
    </message>
    <message>
        <source>il file è in quadricromia (CMYK)</source>
        <translation>the file is in CMYK</translation>
    </message>
    <message>
        <source>lo spazio colore del file non è gestito</source>
        <translation>the file&apos;s color space is not supported</translation>
    </message>
    <message>
        <source>il campionamento del colore del file non è gestito</source>
        <translation>the file&apos;s color sampling is not supported</translation>
    </message>
    <message>
        <source>l&apos;immagine è troppo grande</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>il file JPEG non si può leggere</source>
        <translation>the JPEG file cannot be read</translation>
    </message>
    <message>
        <source>il file JPEG non si può leggere (%1)</source>
        <translation>the JPEG file cannot be read (%1)</translation>
    </message>
    <message>
        <source>il file JPEG è danneggiato</source>
        <translation>the JPEG file is damaged</translation>
    </message>
    <message>
        <source>la cornice cambia tutti i pixel della foto</source>
        <translation>the frame changes every pixel of the photo</translation>
    </message>
    <message>
        <source>le tabelle di Huffman del file non bastano per i blocchi firmati</source>
        <translation>the file&apos;s Huffman tables do not cover the signed blocks</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non esiste.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è vuoto.</source>
        <translation>The file &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è troppo grande per essere un&apos;immagine.</source>
        <translation>The file &quot;%1&quot; is too large to be a picture.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;: accesso negato.</source>
        <translation>Cannot read the file &quot;%1&quot;: access denied.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;.</source>
        <translation>Cannot read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non è un&apos;immagine o è in un formato non supportato.</source>
        <translation>The file &quot;%1&quot; is not a picture or is in an unsupported format.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è incompleta: il file è troncato.</source>
        <translation>The picture &quot;%1&quot; is incomplete: the file is truncated.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è danneggiata e non può essere letta.</source>
        <translation>The picture &quot;%1&quot; is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è troppo grande (%2 × %3 pixel).</source>
        <translation>The picture &quot;%1&quot; is too large (%2 × %3 pixels).</translation>
    </message>
    <message>
        <source>Memoria insufficiente per caricare l&apos;immagine &quot;%1&quot;.</source>
        <translation>Not enough memory to load the picture &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il nome del file &quot;%1&quot; non è UTF-8 valido: il file non viene letto.</source>
        <translation>The file name &quot;%1&quot; is not valid UTF-8: the file is not read.</translation>
    </message>
    <message>
        <source>Il nome della cartella &quot;%1&quot; non è UTF-8 valido: la cartella non viene letta.</source>
        <translation>The folder name &quot;%1&quot; is not valid UTF-8: the folder is not read.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è un collegamento simbolico circolare.</source>
        <translation>The file &quot;%1&quot; is a circular symbolic link.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è un collegamento simbolico interrotto.</source>
        <translation>The file &quot;%1&quot; is a broken symbolic link.</translation>
    </message>
    <message>
        <source>Accesso negato al file &quot;%1&quot;.</source>
        <translation>Access denied to the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è una cartella, non un&apos;immagine.</source>
        <translation>&quot;%1&quot; is a folder, not a picture.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale.</source>
        <translation>&quot;%1&quot; is not a regular file.</translation>
    </message>
    <message>
        <source>Impossibile leggere il contenuto della cartella &quot;%1&quot;.</source>
        <translation>Cannot read the contents of the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>La copia di &quot;%1&quot; avrebbe lo stesso nome di quella di &quot;%2&quot;: non viene scritta.</source>
        <translation>The copy of &quot;%1&quot; would have the same name as that of &quot;%2&quot;: it is not written.</translation>
    </message>
    <message>
        <source>La cartella &quot;%1&quot; non contiene immagini da firmare.</source>
        <translation>The folder &quot;%1&quot; has no pictures to sign.</translation>
    </message>
    <message>
        <source>Nessuna immagine da firmare.</source>
        <translation>No pictures to sign.</translation>
    </message>
    <message>
        <source>Una firma di cartella è già in corso.</source>
        <translation>A folder is already being signed.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è un collegamento simbolico: le copie non vi vengono scritte.</source>
        <translation>&quot;%1&quot; is a symbolic link: the copies are not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; esiste ma non è una cartella.</source>
        <translation>&quot;%1&quot; exists but is not a folder.</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella &quot;%1&quot;.</source>
        <translation>Cannot create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>La copia &quot;%1&quot; è un collegamento simbolico: non viene scritta attraverso di esso.</source>
        <translation>The copy &quot;%1&quot; is a symbolic link: it is not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale: non viene sostituito.</source>
        <translation>&quot;%1&quot; is not a regular file: it is not replaced.</translation>
    </message>
    <message>
        <source>La copia &quot;%1&quot; sarebbe scritta sopra un&apos;immagine di partenza: non viene scritta.</source>
        <translation>The copy &quot;%1&quot; would overwrite a source picture: it is not written.</translation>
    </message>
    <message>
        <source>Il rapporto &quot;%1&quot; sarebbe scritto sopra un file da leggere: non viene scritto.</source>
        <translation>The report &quot;%1&quot; would overwrite a file to be read: it is not written.</translation>
    </message>
    <message>
        <source>Il rapporto &quot;%1&quot; è un collegamento simbolico: non viene scritto attraverso di esso.</source>
        <translation>The report &quot;%1&quot; is a symbolic link: it is not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale: il rapporto non vi viene scritto.</source>
        <translation>&quot;%1&quot; is not a regular file: the report is not written to it.</translation>
    </message>
    <message>
        <source>Nessun nome di file indicato per salvare l&apos;immagine.</source>
        <translation>No file name given to save the picture.</translation>
    </message>
    <message>
        <source>Impossibile salvare l&apos;immagine &quot;%1&quot;: %2.</source>
        <translation>Cannot save the picture &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Memoria insufficiente per firmare &quot;%1&quot;.</source>
        <translation>Not enough memory to sign &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>I metadati di &quot;%1&quot; sono danneggiati: la copia firmata tiene solo quelli leggibili.</source>
        <translation>The metadata of &quot;%1&quot; are damaged: the signed copy keeps only the readable ones.</translation>
    </message>
    <message>
        <source>Alcuni metadati di &quot;%1&quot; non sono stati copiati nella copia firmata.</source>
        <translation>Some metadata of &quot;%1&quot; were not copied into the signed copy.</translation>
    </message>
    <message>
        <source>Copia fedele non possibile: %1; le immagini sono salvate con la codifica normale.</source>
        <translation>Faithful copy not possible: %1; the pictures are saved with normal encoding.</translation>
    </message>
    <message>
        <source>Copia fedele non possibile per &quot;%1&quot;: %2; salvata con la codifica normale.</source>
        <translation>Faithful copy not possible for &quot;%1&quot;: %2; saved with normal encoding.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Sì</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>SavePreviewDialog</name>
    <message>
        <source>Anteprima salvataggio</source>
        <translation>Save preview</translation>
    </message>
    <message>
        <source>QUALITA&apos; IMMAGINE: 90</source>
        <translation>PICTURE QUALITY: 90</translation>
    </message>
    <message>
        <source>SALVA</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>QUALITA&apos; ORIGINALE</source>
        <translation>ORIGINAL QUALITY</translation>
    </message>
    <message>
        <source>QUALITA&apos; IMMAGINE: %1</source>
        <translation>PICTURE QUALITY: %1</translation>
    </message>
    <message>
        <source>Impossibile aggiornare l&apos;anteprima.
%1</source>
        <translation>Cannot update the preview.
%1</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>Salva con nome...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Immagine salvata con successo</source>
        <translation>Picture saved successfully</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>il server ha risposto con l&apos;errore HTTP %1</source>
        <translation>the server answered with HTTP error %1</translation>
    </message>
    <message>
        <source>il server non ha risposto in tempo</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>l&apos;indirizzo del server &quot;%1&quot; non è valido</source>
        <translation>the server address &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>il server &quot;%1&quot; non è stato trovato</source>
        <translation>the server &quot;%1&quot; was not found</translation>
    </message>
    <message>
        <source>il server ha rifiutato la connessione</source>
        <translation>the server refused the connection</translation>
    </message>
    <message>
        <source>la connessione si è interrotta prima della risposta</source>
        <translation>the connection broke off before the answer</translation>
    </message>
    <message>
        <source>il server ha dato una risposta non valida</source>
        <translation>the server gave an invalid answer</translation>
    </message>
    <message>
        <source>la connessione sicura non è riuscita</source>
        <translation>the secure connection failed</translation>
    </message>
    <message>
        <source>la rete non è disponibile</source>
        <translation>the network is not available</translation>
    </message>
    <message>
        <source>errore di rete</source>
        <translation>network error</translation>
    </message>
    <message>
        <source>Non sei collegato ad Internet!</source>
        <translation>You are not connected to the Internet!</translation>
    </message>
    <message>
        <source>Impossibile controllare gli aggiornamenti: %1.</source>
        <translation>Cannot check for updates: %1.</translation>
    </message>
    <message>
        <source>E&apos; presente una nuova versione di questo programma sul sito
%1</source>
        <translation>A new version of this program is available on the site
%1</translation>
    </message>
    <message>
        <source>Per ora, non esiste una nuova versione</source>
        <translation>There is no new version for now</translation>
    </message>
</context>
<context>
    <name>ZoomViewer</name>
    <message>
        <source>ANTEPRIMA</source>
        <translation>PREVIEW</translation>
    </message>
    <message>
        <source>Se l&apos;immagine è troppo grande, scorrere il riquadro nella miniatura.</source>
        <translation>If the picture is too large, move the box in the thumbnail.</translation>
    </message>
</context>
</TS>
