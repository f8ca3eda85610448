/*
 * Checks that Java files are syntactically valid, with javac's own parser
 * and nothing after it: the generated corpus names classes and methods that
 * exist nowhere, so only the syntax can be checked. Run from
 * bench/run_bench.py as `java bench/SyntaxCheck.java [--source N] FILE...`
 * (the Java release, 8 unless given); prints each error and, last, "files N
 * errors M"; exits with 1 when there was any.
 */

import com.sun.source.util.JavacTask;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class SyntaxCheck {
    public static void main(String[] args) throws Exception {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        StandardJavaFileManager files =
            compiler.getStandardFileManager(diagnostics, null, StandardCharsets.UTF_8);
        String release = "8";
        List<String> names = Arrays.asList(args);
        if (args.length >= 2 && args[0].equals("--source")) {
            release = args[1];
            names = names.subList(2, names.size());
        }
        Iterable<? extends JavaFileObject> units = files.getJavaFileObjectsFromStrings(names);
        JavacTask task = (JavacTask) compiler.getTask(
            null, files, diagnostics, List.of("-proc:none", "-source", release, "-nowarn"),
            null, units);
        task.parse();
        int errors = 0;
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR)
                continue;
            ++errors;
            System.out.println(d.getSource().getName() + ":" + d.getLineNumber() + ": "
                + d.getMessage(null));
        }
        System.out.println("files " + names.size() + " errors " + errors);
        System.exit(errors == 0 ? 0 : 1);
    }
}
